// A fresh NT machine with a drive D: (and E:) for scanning, a message pump the test can hook,
// and readers for SAFEMOD.CFG.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/test_machine.h"
#include "ui/backend.h"
#include "ui/headless/headless_backend.h"

namespace guard_test {

constexpr const char* kSafeModFile = "C:\\Program Files\\Halvern\\SAFEMOD.CFG";

// A headless backend whose pump runs a test's callback with the pump's number (from 1).
class HookedPump : public ui::headless::HeadlessBackend {
  public:
    std::function<void(int)> onPump;
    int pumps = 0;
    bool PumpOneMessage() override {
        ++pumps;
        if (onPump) {
            onPump(pumps);
        }
        return false;
    }
};

// One record as name and extension.
struct Module {
    std::string name;
    std::string ext;
    friend bool operator==(const Module&, const Module&) = default;
};
void PrintTo(const Module& m, std::ostream* os);

class ScanTest : public ::testing::Test {
  protected:
    ScanTest();

    // Creates empty files (folders on the way) on the machine.
    void Files(std::initializer_list<std::string_view> windowsPaths);
    std::vector<std::uint8_t> SafeModBytes() const;
    void WriteSafeMod(const std::vector<std::uint8_t>& bytes);
    std::vector<Module> SafeMod() const;
    // Records built from file names, back to back.
    static std::vector<std::uint8_t> RecordsOf(std::initializer_list<std::string_view> files);

    halvern_test::TestMachine pc;
    HookedPump pump;
    ui::ScopedBackend installed{pump};
};

}  // namespace guard_test
