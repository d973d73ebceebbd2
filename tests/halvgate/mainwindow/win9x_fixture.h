// A fresh Windows 9x machine with its simulated driver behind a recorder of its calls, the headless
// backend and Halvgate's resources: a test scripts the user, runs the protected items window
// and looks at the transcript, the calls in their order and what the driver keeps, which it
// asks the driver itself through the client.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/vector_item_rows.h"
#include "common/vxd_protocol.h"
#include "tests/support/device_call_recorder.h"
#include "tests/support/test_machine.h"
#include "ui/dialog.h"
#include "ui/headless/script.h"
#include "ui/headless/transcript.h"

namespace halvgate_test {

class Win9xWindowTest : public ::testing::Test {
  protected:
    Win9xWindowTest();
    ~Win9xWindowTest() override;

    static ui::headless::Script Steps(std::string_view text);
    ui::headless::Transcript Run(const ui::headless::Script& script);
    ui::headless::Transcript Run(std::string_view text) { return Run(Steps(text)); }

    // The message boxes of a transcript, as "TEXT|CAPTION".
    static std::vector<std::string> Messages(const ui::headless::Transcript& transcript);
    // The window opened and was ended during its initialisation, before any step reached it.
    static bool ClosedBeforeUse(const ui::headless::Transcript& transcript);

    // What the driver keeps, asked through the client (these calls are not recorded).
    bool ProtectionOn();
    bool SessionFree();
    std::string SessionLocker();
    halvern::VectorItemRows Table(win::DWORD lastItemIndex = 0);
    // The path of each record 1 to `last`, "" where the table has none.
    std::vector<std::string> StoredPaths(std::uint32_t last);
    // Stores rows (path, then the 13 cells of the 9x layout) as the driver's table.
    void StoreTable(const std::vector<std::vector<std::string>>& rows);
    void SetLogonPassword(const std::string& text);

    halvern_test::TestMachine pc_{winsim::Family::Win9x};
    halvern_test::DeviceCallRecorder calls_{pc_.System()};
    win::ScopedSystem installed_{calls_};
};

// The 13 cells after the path of a row "No Access", not recursive, Active, Disable.
std::vector<std::string> NoAccessCells(const char* recursive = "No");

}  // namespace halvgate_test
