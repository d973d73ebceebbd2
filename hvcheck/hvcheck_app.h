// The hvcheck application: its initialisation runs the configuration loader for the Windows
// family and ends the program at once.
#pragma once

namespace hvcheck {

class CHvcheckApp {
  public:
    virtual ~CHvcheckApp() = default;
    // Runs the loader of the family (platform id 1: Windows 9x, any other: NT). Returns false:
    // the program has no window to run and ends.
    bool InitInstance();
};

}  // namespace hvcheck
