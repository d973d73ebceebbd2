// Starts a program of the PC with one argument, optionally waiting for it, and keeps the
// windows alive during long work on the one thread.
#pragma once

#include <string>

namespace halvgate {

class ProcessRunner {
  public:
    // Polling slice while waiting for a started program.
    static constexpr unsigned kWaitSliceMs = 100;

    virtual ~ProcessRunner() = default;

    // Runs "program argument" (the argument unquoted) at normal priority. With `wait`, returns
    // once the program has ended, processing no window messages meanwhile. False when the
    // program could not be started.
    bool RunAndWait(const std::string& program, const std::string& argument, bool wait);
    // Removes and dispatches at most one pending message; returns at once when none waits.
    void PumpOneMessage();
};

}  // namespace halvgate
