// Apply, Reload and Close of the protected items window on Windows 9x: the driver's item table
// rewritten from the list, its reload, and a second monitor kept out by the session.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/registry_keys.h"
#include "common/registry_store.h"
#include "common/vxd_protocol.h"
#include "halvgate/mainwindow/protected_items_dlg.h"
#include "halvgate/mainwindow/protected_items_dlg_ids.h"
#include "tests/halvgate/mainwindow/win9x_fixture.h"
#include "ui/backend.h"
#include "ui/headless/headless_backend.h"

namespace halvgate_test {
namespace {

using Codes = std::vector<win::DWORD>;
using Strings = std::vector<std::string>;
using Cells = std::vector<std::vector<std::string>>;

using Win9xApplyTest = Win9xWindowTest;

// The text and caption of a box joined by '|', the form in which Messages reports boxes in this
// file.
constexpr const char* kApplied = "Changes had been applied|Information";

// Every cell of every row.
Cells AllCells(const halvern::ItemRows& rows) {
    // Reads all 14 columns of every row through CellText, so two tables compare cell for cell.
    Cells cells;
    for (int row = 0; row < rows.RowCount(); ++row) {
        std::vector<std::string> line;
        for (int column = 0; column < 14; ++column) {
            line.push_back(rows.CellText(row, column));
        }
        cells.push_back(line);
    }
    return cells;
}

// The codes from the last NOLX_GET_USER_COUNT on (an Apply's requests).
Codes FromLastUserCount(const Codes& codes) {
    // Searches from the end; at.base() - 1 is the found element as a forward iterator, so the
    // result starts with the last NOLX_GET_USER_COUNT: for {A, U, B, U, C} it is {U, C}. With no
    // such code the result is empty.
    const auto at = std::find(codes.rbegin(), codes.rend(), halvern::NOLX_GET_USER_COUNT);
    return at == codes.rend() ? Codes{} : Codes(at.base() - 1, codes.end());
}

// The No Access preset leaves Recursive unchecked and column 3 at No. Delete All after Apply is
// never applied, so Reload restores the one row from the driver and disables Apply again; the
// table holds the row in all fourteen columns, and no call had a size mismatch.
TEST_F(Win9xApplyTest, AnAddedItemReachesTheTableWithItsFourteenColumnsAndReloadsBack) {
    const auto transcript = Run(R"(
type IDC_PATH C:\DATA\*
click IDC_PRESET_NO_ACCESS
expect unchecked IDC_RIGHT_RECURSIVE
click IDC_ADD_ITEM
expect rows IDC_ITEM_LIST 1
expect cell IDC_ITEM_LIST 0 3 No
click IDC_APPLY
answer ok
expect disabled IDC_APPLY
click IDC_DELETE_ALL
expect rows IDC_ITEM_LIST 0
click IDC_RELOAD
expect rows IDC_ITEM_LIST 1
expect cell IDC_ITEM_LIST 0 0 C:\DATA\*
expect cell IDC_ITEM_LIST 0 3 No
expect disabled IDC_APPLY
click IDC_CLOSE
)");
    EXPECT_FALSE(transcript.HasFailures()) << transcript.ToText();
    EXPECT_EQ(Messages(transcript), Strings{kApplied});
    const Cells expected = {{"C:\\DATA\\*", "Active", "Disable", "No", "No", "No", "No", "No", "No",
                             "No", "No", "No", "No", "No"}};
    EXPECT_EQ(AllCells(Table()), expected);
    EXPECT_EQ(calls_.VxdSizeMismatches(), Strings{});
}

TEST_F(Win9xApplyTest, LoadedRowsOfEveryKindSurviveAnApplyCellForCell) {
    const Cells rows = {
        {"C:\\A", "Inactive", "Password", "Yes", "Yes", "No", "Yes", "No", "No", "Yes", "No", "Yes",
         "No", "Yes"},
        {"D:\\B\\*.TXT", "Active", "Prompt", "No", "No", "Yes", "No", "Yes", "Yes", "No", "Yes",
         "No", "Yes", "No"},
        {"\\\\SERVER\\SHARE", "Active", "Disable", "Yes", "Yes", "Yes", "Yes", "Yes", "Yes", "Yes",
         "Yes", "Yes", "Yes", "Yes"},
    };
    // The rows are placed in the driver's table before the window opens, so the window loads them
    // from there.
    StoreTable(rows);
    auto script = Steps(R"(
expect rows IDC_ITEM_LIST 3
)");
    Cells shown;
    script.Call([&](ui::Dialog& dialog) {
        for (int row = 0; row < 3; ++row) {
            std::vector<std::string> line;
            for (int column = 0; column < 14; ++column) {
                line.push_back(dialog.List(halvgate::protected_items_dlg::IDC_ITEM_LIST)
                                   .GetItemText(row, column));
            }
            shown.push_back(line);
        }
    });
    // A sort by path changes nothing but marks the list changed, so that Apply is offered.
    script.Append(R"(
column IDC_ITEM_LIST 0
click IDC_APPLY
answer ok
click IDC_CLOSE
)");
    const auto transcript = Run(script);
    EXPECT_FALSE(transcript.HasFailures()) << transcript.ToText();
    // The list showed every stored cell as it was and Apply wrote each back unchanged; the Apply's
    // requests store and read back the three rows in turn, then reload and set the switch, session
    // and monitor.
    EXPECT_EQ(shown, rows);
    EXPECT_EQ(AllCells(Table()), rows);
    // The user count chooses the common table; the reload follows the stores.
    EXPECT_EQ(FromLastUserCount(calls_.Codes()),
              (Codes{halvern::NOLX_GET_USER_COUNT, halvern::NOLX_RESET_ITEMS,
                     halvern::NOLX_PUT_ITEM, halvern::NOLX_GET_ITEM, halvern::NOLX_PUT_ITEM,
                     halvern::NOLX_GET_ITEM, halvern::NOLX_PUT_ITEM, halvern::NOLX_GET_ITEM,
                     halvern::NOLX_RELOAD, halvern::NOLX_SET_SWITCH, halvern::NOLX_QUERY_SESSION,
                     halvern::NOLX_SET_SESSION, halvern::NOLX_SET_MONITOR}));
}

TEST_F(Win9xApplyTest, OneFailedStoreOfFiveKeepsTheChangesPendingAndStillReloads) {
    // Set up so that the third of five stores fails; the stored paths below show that slot empty.
    calls_.FailCall(halvern::NOLX_PUT_ITEM, win::ERROR_GEN_FAILURE, 3);
    auto script = Steps("");
    for (int i = 1; i <= 5; ++i) {
        script.Append("type IDC_PATH C:\\F" + std::to_string(i) + "\nclick IDC_ADD_ITEM");
    }
    // Apply reports the failed call and then that applying failed, each answered ok; Apply stays
    // enabled, and Escape ends the window.
    script.Append(R"(
click IDC_APPLY
answer ok
answer ok
expect enabled IDC_APPLY
escape
)");
    const auto transcript = Run(script);
    EXPECT_FALSE(transcript.HasFailures()) << transcript.ToText();
    EXPECT_EQ(Messages(transcript), (Strings{"Error communicating with Halvern driver...|Error",
                                             "Error Applying|Error"}));
    // The table lacks the record that failed; the others keep their numbers.
    EXPECT_EQ(StoredPaths(6), (Strings{"\\F1", "\\F2", "", "\\F4", "\\F5", ""}));
    const Codes apply = FromLastUserCount(calls_.Codes());
    EXPECT_NE(std::find(apply.begin(), apply.end(), halvern::NOLX_RELOAD), apply.end());
}

TEST_F(Win9xApplyTest, ACapacityTheDriverWouldNotGiveLoadsAndKeepsTheWholeTable) {
    StoreTable({{"C:\\1", "Active", "Disable", "No"},
                {"C:\\2", "Active", "Disable", "No"},
                {"C:\\3", "Active", "Disable", "No"}});
    // The capacity query fails with ERROR_SEEK; the window still loads the three rows, shows no
    // box for it, and Apply stores all four rows.
    calls_.FailCall(halvern::NOLX_GET_CAPACITY, win::ERROR_SEEK);
    const auto transcript = Run(R"(
expect rows IDC_ITEM_LIST 3
type IDC_PATH C:\4
click IDC_ADD_ITEM
click IDC_APPLY
answer ok
click IDC_CLOSE
)");
    EXPECT_FALSE(transcript.HasFailures()) << transcript.ToText();
    // No box for the capacity; the table keeps every row of the list.
    EXPECT_EQ(Messages(transcript), Strings{kApplied});
    EXPECT_EQ(Table().RowCount(), 4);
}

// A custom location that asked to follow the driver's file gets it after each Apply.
TEST_F(Win9xApplyTest, ApplyReflectsTheDriversFileToACustomLocationThatAskedForIt) {
    {
        // The three legacy values are written straight into this machine's registry before the
        // window runs; the custom path is stored with its terminating zero, hence size + 1.
        const win::ScopedSystem direct(pc_.System());
        halvern::CRegistryStore registry;
        const std::uint8_t reflect = 2;
        const std::string target = "C:\\CUSTOM\\HVCFG.CFG";
        registry.WriteLegacyBinaryValue(halvern::reg::kLocationCode, &reflect, 1);
        registry.WriteLegacyBinaryValue(halvern::reg::kCustomModifiable, &reflect, 1);
        registry.WriteLegacyBinaryValue(halvern::reg::kCustomLocation, target.c_str(),
                                        static_cast<win::DWORD>(target.size() + 1));
    }
    pc_.WriteFile("C:\\CUSTOM\\OLD.TXT", "");
    const auto transcript = Run(R"(
type IDC_PATH C:\REFLECTED
click IDC_ADD_ITEM
click IDC_APPLY
answer ok
click IDC_CLOSE
)");
    EXPECT_FALSE(transcript.HasFailures()) << transcript.ToText();
    const Codes apply = FromLastUserCount(calls_.Codes());
    // The Apply asked the driver for its configuration path, and the custom file then holds the
    // added item's path.
    EXPECT_NE(std::find(apply.begin(), apply.end(), halvern::NOLX_GET_CONFIG_PATH), apply.end());
    EXPECT_NE(pc_.ReadFile("C:\\CUSTOM\\HVCFG.CFG").find("\\REFLECTED"), std::string::npos)
        << pc_.ReadFile("C:\\CUSTOM\\HVCFG.CFG");
}

TEST_F(Win9xApplyTest, NamedUsersAtApplyRewriteTheSessionUsersTable) {
    auto script = Steps("type IDC_PATH C:\\X\nclick IDC_ADD_ITEM");
    // The user count is made 1 only after the item is added, so only the Apply's requests see it;
    // {1, 0, 0, 0} is that count as four little-endian bytes.
    script.Call([&](ui::Dialog&) {
        calls_.OverrideReply(halvern::NOLX_GET_USER_COUNT, {1, 0, 0, 0});
    });
    script.Append("click IDC_APPLY\nanswer ok\nclick IDC_CLOSE");
    const auto transcript = Run(script);
    EXPECT_FALSE(transcript.HasFailures()) << transcript.ToText();
    const Codes apply = FromLastUserCount(calls_.Codes());
    ASSERT_GE(apply.size(), 5u);
    // The window's session name is empty: the user table's reset, then the common store.
    EXPECT_EQ(Codes(apply.begin(), apply.begin() + 5),
              (Codes{halvern::NOLX_GET_USER_COUNT, halvern::NOLX_RESET_USER_ITEMS,
                     halvern::NOLX_PUT_ITEM, halvern::NOLX_GET_ITEM, halvern::NOLX_RELOAD}));
}

TEST_F(Win9xApplyTest, AReloadTheDriverRefusesIsReportedAfterTheStores) {
    // The reload request answers 0. The stores still finish and the success box comes first; the
    // reload error follows, and the table keeps the row.
    calls_.OverrideReply(halvern::NOLX_RELOAD, {0});
    const auto transcript = Run(R"(
type IDC_PATH C:\X
click IDC_ADD_ITEM
click IDC_APPLY
answer ok
answer ok
click IDC_CLOSE
)");
    EXPECT_FALSE(transcript.HasFailures()) << transcript.ToText();
    EXPECT_EQ(Messages(transcript),
              (Strings{kApplied, "Sorry, cannot reload configuration files|Error"}));
    EXPECT_EQ(Table().RowCount(), 1);
}

TEST_F(Win9xApplyTest, CloseWithoutSavingWritesNothingAndSwitchesProtectionOn) {
    StoreTable({{"C:\\KEEP", "Active", "Disable", "No"}});
    // Delete All is never applied and the save question at Close is answered no: the driver's
    // table keeps its row, protection is on again and the session is released.
    const auto transcript = Run(R"(
click IDC_DELETE_ALL
click IDC_CLOSE
answer no
)");
    EXPECT_FALSE(transcript.HasFailures()) << transcript.ToText();
    EXPECT_EQ(Table().RowCount(), 1);
    EXPECT_TRUE(ProtectionOn());
    EXPECT_TRUE(SessionFree());
}

TEST_F(Win9xApplyTest, ASecondMonitorIsRefusedWhileTheFirstHoldsTheSessionAndAdmittedAfter) {
    // A second window with a headless backend of its own, run from inside the first window's
    // callback while the first holds the session.
    const auto second = [] {
        auto steps = Steps("answer ok");
        ui::headless::HeadlessBackend backend(steps);
        {
            const ui::ScopedBackend installed(backend);
            halvgate::CProtectedItemsDlg window;
            window.DoModal();
            backend.Finish();
        }
        return backend.GetTranscript();
    };
    auto script = Steps("expect dialog 102");
    ui::headless::Transcript refused;
    script.Call([&](ui::Dialog&) { refused = second(); });
    script.Append("click IDC_CLOSE");
    const auto first = Run(script);
    EXPECT_FALSE(first.HasFailures()) << first.ToText();
    // The second window shows the session error, answered by its only step, and ends before use.
    EXPECT_EQ(Messages(refused),
              Strings{"Sorry, session is in use or Halvern is not active.|Error"});
    EXPECT_TRUE(ClosedBeforeUse(refused));

    // Once the first window has closed, a new one opens with no box and focus in the path field,
    // and releases the session on Close.
    const auto admitted = Run("expect dialog 102\nexpect focused IDC_PATH\nclick IDC_CLOSE");
    EXPECT_FALSE(admitted.HasFailures()) << admitted.ToText();
    EXPECT_TRUE(Messages(admitted).empty());
    EXPECT_TRUE(SessionFree());
}

}  // namespace
}  // namespace halvgate_test
