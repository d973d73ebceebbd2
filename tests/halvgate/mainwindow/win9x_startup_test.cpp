// Start-up of the protected items window on Windows 9x: the driver's session, the item capacity,
// the login, and what the window leaves the driver when it goes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/vxd_protocol.h"
#include "halvgate/driver/vxd_client.h"
#include "halvgate/mainwindow/protected_items_dlg.h"
#include "halvgate/mainwindow/protected_items_dlg_ids.h"
#include "platform/sim/fault_injecting_system.h"
#include "tests/halvgate/mainwindow/win9x_fixture.h"

namespace halvgate_test {
namespace {

using Codes = std::vector<win::DWORD>;
using Strings = std::vector<std::string>;

using Win9xStartUpTest = Win9xWindowTest;

// The requests of a start-up without users or logon password, in order, up to the load.
// A fresh install's stored status is active, which start-up sets again.
const Codes kOpening = {
    halvern::NOLX_SET_SWITCH,    halvern::NOLX_GET_STATUS,   halvern::NOLX_SET_STATUS,
    halvern::NOLX_QUERY_SESSION, halvern::NOLX_SET_SESSION,  halvern::NOLX_GET_USER_COUNT,
    halvern::NOLX_SET_SESSION,   halvern::NOLX_GET_CAPACITY, halvern::NOLX_SET_MONITOR,
    halvern::NOLX_GET_PASSWORD,  halvern::NOLX_SET_SWITCH};
// What the destruction of a window that holds the session sends.
const Codes kRelease = {halvern::NOLX_QUERY_SESSION, halvern::NOLX_SET_SESSION,
                        halvern::NOLX_SET_MONITOR};

// Joins the code lists in order, such as kOpening followed by three item reads.
Codes Concat(std::initializer_list<Codes> parts) {
    Codes all;
    for (const Codes& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

// Repeat(NOLX_GET_ITEM, 3) gives three equal codes.
Codes Repeat(win::DWORD code, std::size_t times) {
    return Codes(times, code);
}

// `cells` is taken by value, so the path is put in front of a copy. This builds the
// path-then-13-cells row that StoreTable expects.
std::vector<std::string> Row(const std::string& path, std::vector<std::string> cells) {
    cells.insert(cells.begin(), path);
    return cells;
}

// The second stored row is recursive. The Call step takes its snapshots while dialog 102 is up,
// before the close.
TEST_F(Win9xStartUpTest, TheWindowHoldsTheSessionAndKeepsProtectionOffWhileOpen) {
    StoreTable({Row("C:\\A", NoAccessCells()), Row("C:\\B", NoAccessCells("Yes"))});
    auto script = Steps(R"(
expect dialog 102
expect rows IDC_ITEM_LIST 2
expect selected IDC_ITEM_LIST 0 1
expect cell IDC_ITEM_LIST 1 3 Yes
expect enabled IDC_DELETE
expect visible IDC_RIGHT_RECURSIVE
expect enabled IDC_RIGHT_RECURSIVE
expect hidden IDC_ACTION_PROMPT
expect hidden IDC_ACTION_ASK_PASSWORD
expect hidden IDC_SAFE_PROGRAMS
expect checked IDC_ACTION_DISABLE
expect enabled IDC_ADD_ITEM
expect disabled IDC_APPLY
expect focused IDC_PATH
)");
    // The defaults are the opposite of the expected values, so a Call step that never ran fails
    // the checks.
    Codes whileOpen;
    bool onWhileOpen = true;
    bool freeWhileOpen = true;
    script.Call([&](ui::Dialog& dialog) {
        whileOpen = calls_.Codes();
        // These queries go around the recorder, so whileOpen holds only the window's own requests.
        onWhileOpen = ProtectionOn();
        freeWhileOpen = SessionFree();
        const ui::ListView& list = dialog.List(halvgate::protected_items_dlg::IDC_ITEM_LIST);
        // The 14 columns are the path plus the 13 cells of NoAccessCells.
        ASSERT_EQ(list.GetColumnCount(), 14);
        EXPECT_EQ(list.GetColumn(3).heading, "Recursive");
        EXPECT_EQ(list.GetColumn(13).heading, "Invisible");
        EXPECT_EQ(list.GetItemImage(0), -1);
    });
    script.Append("click IDC_CLOSE");
    const auto transcript = Run(script);
    EXPECT_FALSE(transcript.HasFailures()) << transcript.ToText();
    EXPECT_TRUE(Messages(transcript).empty());

    // Records 1 and 2, and a third read past the end of the table.
    EXPECT_EQ(whileOpen, Concat({kOpening, Repeat(halvern::NOLX_GET_ITEM, 3)}));
    EXPECT_FALSE(onWhileOpen);
    EXPECT_FALSE(freeWhileOpen);
    // Close switches protection on; the destruction releases the session and the monitor.
    EXPECT_EQ(calls_.Codes(), Concat({whileOpen, {halvern::NOLX_SET_SWITCH}, kRelease}));
    const auto& calls = calls_.Calls();
    // The first switch request sends 1.
    EXPECT_EQ(calls[0].in, std::vector<std::uint8_t>{1});
    // SET_STATUS re-sends the active status, 1.
    EXPECT_EQ(calls[2].in, std::vector<std::uint8_t>{1});
    // The last opening request turns the switch off with 0, which is why protection reads off
    // while the window is open.
    EXPECT_EQ(calls[10].in, std::vector<std::uint8_t>{0});
    EXPECT_EQ(calls[calls.size() - 4].in, std::vector<std::uint8_t>{1});
    // Call 16 is the release's SET_SESSION, 18 zero bytes. The last call is SET_MONITOR with two
    // zero bytes.
    EXPECT_EQ(calls[calls.size() - 2].in, std::vector<std::uint8_t>(18, 0));
    EXPECT_EQ(calls.back().in, (std::vector<std::uint8_t>{0, 0}));
    EXPECT_EQ(calls_.VxdSizeMismatches(), Strings{});
    EXPECT_TRUE(ProtectionOn());
    EXPECT_TRUE(SessionFree());
}

// The inactive status is stored directly, so that setup is not recorded. Only the first three
// codes are compared: no SET_STATUS follows GET_STATUS.
TEST_F(Win9xStartUpTest, AnInactiveStoredStatusIsLeftAsItIs) {
    {
        const win::ScopedSystem direct(pc_.System());
        ASSERT_EQ(halvgate::CVxdClient().SetByteSetting(halvern::NOLX_SET_STATUS, 0), 0u);
    }
    const auto transcript = Run("expect dialog 102\nclick IDC_CLOSE");
    EXPECT_FALSE(transcript.HasFailures()) << transcript.ToText();
    const Codes codes = calls_.Codes();
    // Guards the slice of the first three codes.
    ASSERT_GE(codes.size(), 3u);
    EXPECT_EQ(
        Codes(codes.begin(), codes.begin() + 3),
        (Codes{halvern::NOLX_SET_SWITCH, halvern::NOLX_GET_STATUS, halvern::NOLX_QUERY_SESSION}));
}

// A stored item and a logon password are set up, yet neither is reached. The calls stop at
// GET_USER_COUNT and go straight to the release, with no capacity, monitor, password or switch-off
// requests.
TEST_F(Win9xStartUpTest, WithNamedUsersTheWindowOpensEmptyWithoutLoginAndLeavesProtectionOn) {
    StoreTable({Row("C:\\A", NoAccessCells())});
    SetLogonPassword("secret");
    // The user count reply is replaced with the four bytes {2, 0, 0, 0}.
    calls_.OverrideReply(halvern::NOLX_GET_USER_COUNT, {2, 0, 0, 0});
    auto script = Steps(R"(
expect dialog 102
expect rows IDC_ITEM_LIST 0
expect focused IDC_PATH
)");
    // Defaults to false, so a Call step that never ran fails EXPECT_TRUE.
    bool onWhileOpen = false;
    script.Call([&](ui::Dialog& dialog) {
        onWhileOpen = ProtectionOn();
        EXPECT_EQ(dialog.List(halvgate::protected_items_dlg::IDC_ITEM_LIST).GetColumnCount(), 0);
    });
    script.Append("click IDC_CLOSE");
    const auto transcript = Run(script);
    EXPECT_FALSE(transcript.HasFailures()) << transcript.ToText();
    EXPECT_TRUE(onWhileOpen);
    EXPECT_EQ(calls_.Codes(), Concat({{halvern::NOLX_SET_SWITCH, halvern::NOLX_GET_STATUS,
                                       halvern::NOLX_SET_STATUS, halvern::NOLX_QUERY_SESSION,
                                       halvern::NOLX_SET_SESSION, halvern::NOLX_GET_USER_COUNT},
                                      kRelease}));
    EXPECT_TRUE(SessionFree());
}

// Login dialog 142 comes before the window. A wrong password brings a message box, answered ok,
// and the login comes back. The right password opens 102 with the one stored row.
TEST_F(Win9xStartUpTest, ALogonPasswordIsAskedAndTheListFilledOnceItIsGiven) {
    StoreTable({Row("C:\\A", NoAccessCells())});
    SetLogonPassword("secret");
    auto script = Steps(R"(
expect dialog 142
expect checked IDC_DISABLE_PROTECTION
type IDC_PASSWORD wrong
click IDC_OK
answer ok
expect dialog 142
type IDC_PASSWORD secret
click IDC_OK
expect dialog 102
expect rows IDC_ITEM_LIST 1
)");
    // Defaults to true, so a Call step that never ran fails EXPECT_FALSE.
    bool onWhileOpen = true;
    script.Call([&](ui::Dialog&) { onWhileOpen = ProtectionOn(); });
    script.Append("click IDC_CLOSE");
    const auto transcript = Run(script);
    EXPECT_FALSE(transcript.HasFailures()) << transcript.ToText();
    EXPECT_FALSE(onWhileOpen);
    EXPECT_TRUE(ProtectionOn());
    EXPECT_TRUE(SessionFree());
}

// With the login-only box checked, the window ends as soon as it opens. The calls still end in
// kRelease, so the session was taken and then given back.
TEST_F(Win9xStartUpTest, LoginOnlyClosesRightAfterTheLoginAndLeavesProtectionOff) {
    StoreTable({Row("C:\\A", NoAccessCells())});
    SetLogonPassword("secret");
    const auto transcript = Run(R"(
expect dialog 142
click IDC_LOGIN_ONLY
type IDC_PASSWORD secret
click IDC_OK
)");
    EXPECT_FALSE(transcript.HasFailures()) << transcript.ToText();
    EXPECT_TRUE(ClosedBeforeUse(transcript)) << transcript.ToText();
    EXPECT_FALSE(ProtectionOn());
    EXPECT_TRUE(SessionFree());
    const Codes codes = calls_.Codes();
    // Guards the slice of the last kRelease.size() codes.
    ASSERT_GE(codes.size(), kRelease.size());
    EXPECT_EQ(Codes(codes.end() - static_cast<std::ptrdiff_t>(kRelease.size()), codes.end()),
              kRelease);
}

// The faulting system wraps the recorder and is installed over the fixture's one until the end of
// the test. There is one `answer ok` for each of the three expected message boxes. ClosedBeforeUse
// also holds when dialog 102 never opened.
TEST_F(Win9xStartUpTest, WithoutTheDriverStartUpSaysSoAndEnds) {
    winsim::FaultInjectingSystem faults(calls_);
    const win::ScopedSystem installed(faults);
    faults.DeviceNotLoaded(halvern::kVxdDeviceName);
    const auto transcript = Run("answer ok\nanswer ok\nanswer ok");
    EXPECT_FALSE(transcript.HasFailures()) << transcript.ToText();
    // The switch and the status request report the missing driver; the session query is
    // silent; the destruction of a window that holds no session sends nothing.
    EXPECT_EQ(
        Messages(transcript),
        (Strings{"Error opening Halvern driver...|Error", "Error opening Halvern driver...|Error",
                 "Sorry, session is in use or Halvern is not active.|Error"}));
    EXPECT_TRUE(ClosedBeforeUse(transcript)) << transcript.ToText();
}

// The session is locked directly under a 19-character name. The message and SessionLocker both
// show only its first 16 characters.
TEST_F(Win9xStartUpTest, ASessionLockedUnderANameRefusesTheWindowAndStaysLocked) {
    {
        const win::ScopedSystem direct(pc_.System());
        halvgate::CVxdClient().SetSession(1, halvern::MakeVxdUserName("ADMINISTRATOR_OF_PC"));
    }
    const auto transcript = Run("answer ok");
    EXPECT_FALSE(transcript.HasFailures()) << transcript.ToText();
    EXPECT_EQ(Messages(transcript), Strings{"Sorry, session is locked by ADMINISTRATOR_OF|Error"});
    EXPECT_TRUE(ClosedBeforeUse(transcript));
    // The calls end at QUERY_SESSION, with no SET_SESSION, so the lock is left as it was.
    EXPECT_EQ(calls_.Codes(), (Codes{halvern::NOLX_SET_SWITCH, halvern::NOLX_GET_STATUS,
                                     halvern::NOLX_SET_STATUS, halvern::NOLX_QUERY_SESSION}));
    EXPECT_EQ(SessionLocker(), "ADMINISTRATOR_OF");
}

// Four stored rows load as three, and adding C:\NEW brings a message box and leaves three rows.
TEST_F(Win9xStartUpTest, ACapacityOfFourLoadsThreeItemsAndRefusesAFourth) {
    StoreTable({Row("C:\\1", NoAccessCells()), Row("C:\\2", NoAccessCells()),
                Row("C:\\3", NoAccessCells()), Row("C:\\4", NoAccessCells())});
    // The capacity reply is replaced with {4, 0, 0, 0}.
    calls_.OverrideReply(halvern::NOLX_GET_CAPACITY, {4, 0, 0, 0});
    const auto transcript = Run(R"(
expect rows IDC_ITEM_LIST 3
type IDC_PATH C:\NEW
click IDC_ADD_ITEM
answer ok
expect rows IDC_ITEM_LIST 3
escape
)");
    EXPECT_FALSE(transcript.HasFailures()) << transcript.ToText();
    ASSERT_EQ(Messages(transcript).size(), 1u);
    // Only the caption is checked: the substring from '|' must be "|Error".
    EXPECT_EQ(Messages(transcript)[0].substr(Messages(transcript)[0].find('|')), "|Error");
    EXPECT_EQ(calls_.VxdSizeMismatches(), Strings{});
}

// The capacity sets the room for a folder's companion wildcard item.
TEST_F(Win9xStartUpTest, AFolderGetsItsWildcardItemOnlyWhileTheTableHasRoomForIt) {
    // Writing a file inside C:\DIR makes C:\DIR exist on the machine.
    pc_.WriteFile("C:\\DIR\\X.TXT", "x");
    // The same capacity holds for both passes. The list ends at 10 rows either way: 8 + 2 with the
    // wildcard, or 9 + 1 without it.
    calls_.OverrideReply(halvern::NOLX_GET_CAPACITY, {11, 0, 0, 0});
    for (const int rows : {8, 9}) {
        SCOPED_TRACE(rows);
        std::vector<std::vector<std::string>> table;
        for (int i = 0; i < rows; ++i) {
            table.push_back(Row("C:\\F" + std::to_string(i), NoAccessCells()));
        }
        // Every pass stores a fresh table through the same fixture.
        StoreTable(table);
        // Only the 8-row table leaves room. The 9-row table gets the folder alone and one message.
        const bool room = rows == 8;
        const auto transcript = Run(room ? R"(
type IDC_PATH C:\DIR
click IDC_ADD_ITEM
expect rows IDC_ITEM_LIST 10
expect cell IDC_ITEM_LIST 8 0 C:\DIR
expect cell IDC_ITEM_LIST 8 3 No
expect cell IDC_ITEM_LIST 9 0 C:\DIR\*
expect cell IDC_ITEM_LIST 9 3 Yes
escape
)"
                                         : R"(
type IDC_PATH C:\DIR
click IDC_ADD_ITEM
answer ok
expect rows IDC_ITEM_LIST 10
escape
)");
        EXPECT_FALSE(transcript.HasFailures()) << transcript.ToText();
        const Strings shown = Messages(transcript);
        ASSERT_EQ(shown.size(), room ? 0u : 1u);
        if (!room) {
            // rfind(prefix, 0) == 0 checks that the message starts with the prefix.
            EXPECT_EQ(shown[0].rfind("If you protect folder in Windows 9x", 0), 0u);
        }
    }
}

// Closing the login without a password ends the window before use. Protection stays on and the
// session is free.
TEST_F(Win9xStartUpTest, ALoginClosedWithoutThePasswordEndsTheWindowWithProtectionOn) {
    SetLogonPassword("secret");
    const auto transcript = Run("expect dialog 142\nclick IDC_CLOSE");
    EXPECT_FALSE(transcript.HasFailures()) << transcript.ToText();
    EXPECT_TRUE(ClosedBeforeUse(transcript)) << transcript.ToText();
    EXPECT_TRUE(ProtectionOn());
    EXPECT_TRUE(SessionFree());
}

}  // namespace
}  // namespace halvgate_test
