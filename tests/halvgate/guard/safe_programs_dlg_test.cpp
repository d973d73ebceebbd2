/*
 * Drives SafeProgramsDialog through headless scripts. The dialog is opened with authorized and
 * unauthorized name lists and the path of its list file, and shows both lists sorted in two list
 * views. There names can be added, moved, deleted, dragged and browsed for. Apply writes the file
 * and asks the driver to reload. Tests check the file's bytes and the reload count kept in the
 * simulated NT driver store. Leaving with unsaved changes asks first, except by Esc.
 */
#include "halvgate/guard/safe_programs_dlg.h"

#include <gtest/gtest.h>

#include "halvgate/guard/module_list_file.h"
#include "halvgate/mainwindow/item_image_list.h"
#include "halvgate/res/icon_resources.h"
#include "platform/sim/fault_injecting_system.h"
#include "sim/drivers/nt/nt_driver_store.h"
#include "tests/halvgate/guard/dialog_fixture.h"

namespace guard_test {
namespace {

using halvgate::SafeProgramsDialog;
using Names = std::vector<std::string>;
// The list file path handed to each dialog; tests check it with Exists and ReadFile.
constexpr const char* kFile = "C:\\WINDOWS\\DO2000MF.CFG";

// One 22-byte entry: the flag's low byte at 0 (0 authorized, 1 unauthorized in the tests below),
// byte 1 zero, and the name from byte 2, zero-padded. Names here are at most 18 characters.
std::string Record(std::uint16_t flag, const std::string& name) {
    std::string r(22, '\0');
    r[0] = static_cast<char>(flag);
    r.replace(2, name.size(), name);
    return r;
}

class SafeProgramsTest : public GuardDialogTest {
  protected:
    // No parent window; Run returns an empty string when the script ran through, otherwise the
    // failure, printed with Transcript().
    std::string Open(const Names& authorized, const Names& unauthorized, std::string_view script) {
        SafeProgramsDialog dialog(nullptr, authorized, unauthorized, kFile);
        return Run(dialog, script);
    }
    std::uint32_t Reloads() {
        const auto state = simnt::NtDriverStore(pc.Directory()).Read();
        // No stored driver state counts as 0 reloads, so before + 1 holds on a fresh machine.
        return state ? state->reloads : 0;
    }
};

TEST_F(SafeProgramsTest, OpensWithTheOpenersListsSortedAndStarForAnEmptyRight) {
    ui::headless::Script script = ui::test::ParseScript(
        "expect dialog 138\nexpect dialog \"Define Safe Programs\"\n"
        "expect checked IDC_AUTHORIZED\nexpect focused IDC_MODULE_NAME\n"
        "expect disabled IDC_ADD\nexpect disabled IDC_APPLY\nexpect disabled IDC_RELOAD\n"
        "expect rows IDC_AUTHORIZED_LIST 3\n"
        "expect cell IDC_AUTHORIZED_LIST 0 0 _setup\nexpect cell IDC_AUTHORIZED_LIST 1 0 calc\n"
        "expect cell IDC_AUTHORIZED_LIST 2 0 WRITE\n"
        "expect rows IDC_UNAUTHORIZED_LIST 1\nexpect cell IDC_UNAUTHORIZED_LIST 0 0 *\n"
        "expect disabled IDC_DELETE_AUTHORIZED\nexpect enabled IDC_DELETE_ALL_AUTHORIZED\n"
        "expect disabled IDC_TO_UNAUTHORIZED\n");
    // Runs at this point of the script on the live dialog; the two lists are reached by their ids.
    script.Call([](ui::Dialog& d) {
        const ui::ListView& left = d.List(1021);
        const ui::ListView& right = d.List(1038);
        EXPECT_EQ(left.GetColumn(0).heading, "Program / Module Name");
        EXPECT_EQ(left.GetColumn(0).width, 245);
        EXPECT_EQ(left.GetItemImage(0), halvgate::kPictureProgram);
        EXPECT_EQ(right.GetItemImage(0), halvgate::kPictureProgramDenied);
        EXPECT_NE(left.GetImageList(ui::LVSIL_SMALL), nullptr);
    });
    script.Append("escape\n");
    // Given unsorted, the names appear as _setup, calc, WRITE: case-insensitive order with
    // underscore first.
    const Names authorized = {"WRITE", "calc", "_setup"};
    const Names unauthorized;
    SafeProgramsDialog dialog(nullptr, authorized, unauthorized, kFile);
    EXPECT_EQ(Run(dialog, std::move(script)), "") << Transcript();
    // The right list is empty, so it shows "*"; Esc leaves without writing it.
    EXPECT_FALSE(pc.Exists(kFile));  // the "*" row is not saved unless applied
}

// Case is ignored when a name already exists: in the same list its row is selected and nothing
// changes, while from the other list Yes moves it. Adding "*" to the authorized list and answering
// Cancel changes neither list.
TEST_F(SafeProgramsTest, AddingANameThatIsListedAlready) {
    // Same list, other case: the row is selected, nothing added, nothing changed.
    EXPECT_EQ(
        Open({"CALC", "NOTEPAD"}, {"*"},
             "type IDC_MODULE_NAME notepad\nexpect enabled IDC_ADD\nenter\n"
             "expect rows IDC_AUTHORIZED_LIST 2\nexpect selected IDC_AUTHORIZED_LIST 1\n"
             "expect disabled IDC_APPLY\n"
             // In the other list: No leaves both lists, Yes moves the name.
             "uncheck IDC_AUTHORIZED\nclick IDC_ADD\nanswer no\n"
             "expect message \"Module already exists in Authorized module / program list. "
             "\\r\\nMove the item into unauthorized module / program list ?\" Warning\n"
             "expect rows IDC_AUTHORIZED_LIST 2\nexpect rows IDC_UNAUTHORIZED_LIST 1\n"
             "click IDC_ADD\nanswer yes\n"
             "expect rows IDC_AUTHORIZED_LIST 1\nexpect rows IDC_UNAUTHORIZED_LIST 2\n"
             "expect cell IDC_UNAUTHORIZED_LIST 1 0 notepad\nexpect enabled IDC_APPLY\n"
             "check IDC_AUTHORIZED\ntype IDC_MODULE_NAME \"*\"\nclick IDC_ADD\nanswer cancel\n"
             "expect rows IDC_UNAUTHORIZED_LIST 2\nescape\n"),
        "")
        << Transcript();
}

TEST_F(SafeProgramsTest, MoveDeleteAndTheButtonsThatFollowTheSelection) {
    // "0 2" selects rows 0 and 2 together; the moved names join X in sorted order.
    EXPECT_EQ(
        Open({"A", "B", "C"}, {"X"},
             "select IDC_AUTHORIZED_LIST 0 2\nexpect enabled IDC_TO_UNAUTHORIZED\n"
             "expect enabled IDC_DELETE_AUTHORIZED\nclick IDC_TO_UNAUTHORIZED\n"
             "expect rows IDC_AUTHORIZED_LIST 1\nexpect cell IDC_UNAUTHORIZED_LIST 0 0 A\n"
             "expect cell IDC_UNAUTHORIZED_LIST 1 0 C\nexpect cell IDC_UNAUTHORIZED_LIST 2 0 X\n"
             "expect disabled IDC_TO_UNAUTHORIZED\nexpect enabled IDC_APPLY\n"
             "select IDC_UNAUTHORIZED_LIST 2\nclick IDC_TO_AUTHORIZED\n"
             "expect cell IDC_AUTHORIZED_LIST 1 0 X\n"
             "select IDC_AUTHORIZED_LIST 0\nclick IDC_DELETE_AUTHORIZED\n"
             "expect rows IDC_AUTHORIZED_LIST 1\nclick IDC_DELETE_ALL_UNAUTHORIZED\n"
             "expect rows IDC_UNAUTHORIZED_LIST 0\nexpect disabled IDC_DELETE_ALL_UNAUTHORIZED\n"
             "click IDC_APPLY\nanswer ok\n"
             "expect message \"There must be at least 1 item in unauthorized / unsafe "
             "program list\" Error\nexpect focused IDC_MODULE_NAME\n"
             // Close, Yes with the right list empty: the error, then the dialog closes.
             "click IDC_CLOSE\nanswer yes\nanswer ok\n"),
        "")
        << Transcript();
    // Close with Yes and an empty unauthorized list shows the error and closes without writing the
    // file.
    EXPECT_FALSE(pc.Exists(kFile));
}

TEST_F(SafeProgramsTest, ApplyWritesTheFileAndAsksTheDriverToReload) {
    const std::uint32_t before = Reloads();
    // 19 characters are typed; the file keeps the first 18, as the expected record shows.
    const std::string nineteen = "ABCDEFGHIJKLMNOPQRS";
    EXPECT_EQ(
        Open({"CALC"}, {},
             "type IDC_MODULE_NAME " + nineteen +
                 "\nclick IDC_ADD\nclick IDC_APPLY\n"
                 "answer ok\nexpect message \"Changes had been applied successfully\" Success!\n"
                 "expect disabled IDC_APPLY\nclose\n"),
        "")
        << Transcript();
    // The authorized records come first, in sorted order, then the unauthorized; an empty
    // unauthorized list is saved as "*".
    EXPECT_EQ(pc.ReadFile(kFile),
              Record(0, nineteen.substr(0, 18)) + Record(0, "CALC") + Record(1, "*"));
    // One successful Apply asks for exactly one reload.
    EXPECT_EQ(Reloads(), before + 1);
}

TEST_F(SafeProgramsTest, AFailedApplyKeepsTheOldFileAndStaysChanged) {
    pc.WriteFile(kFile, Record(0, "OLD") + Record(1, "*"));
    winsim::FaultInjectingSystem faults(pc.System());
    win::ScopedSystem faulty(faults);
    // The disk fills 30 bytes into the temporary ".new" file, which is within its second 22-byte
    // record.
    faults.DiskFullAfter(30, "DO2000MF.CFG.new");
    EXPECT_EQ(Open({"OLD"}, {"*"},
                   "type IDC_MODULE_NAME NEW\nclick IDC_ADD\nclick IDC_APPLY\nanswer ok\n"
                   "expect message \"Error detected when trying to apply\" Error\n"
                   "expect enabled IDC_APPLY\nescape\n"),
              "")
        << Transcript();
    faults.Clear();
    // The old file is untouched, and Apply stays enabled because the changes are still unsaved.
    EXPECT_EQ(pc.ReadFile(kFile), Record(0, "OLD") + Record(1, "*"));
}

TEST_F(SafeProgramsTest, ReloadReturnsToTheOpeningStateAlsoAfterApply) {
    // Reload goes back to the lists the dialog was opened with, not the applied ones, and disables
    // Reload and Apply again.
    EXPECT_EQ(Open({"CALC"}, {"NOTEPAD"},
                   "type IDC_MODULE_NAME WRITE\nclick IDC_ADD\nclick IDC_APPLY\nanswer ok\n"
                   "select IDC_AUTHORIZED_LIST 0\nclick IDC_DELETE_AUTHORIZED\n"
                   "click IDC_RELOAD\nexpect rows IDC_AUTHORIZED_LIST 1\n"
                   "expect cell IDC_AUTHORIZED_LIST 0 0 CALC\nexpect disabled IDC_RELOAD\n"
                   "expect disabled IDC_APPLY\nclick IDC_CLOSE\n"),
              "")
        << Transcript();
    // The applied state stays in the file: Reload changes only what the dialog shows.
    EXPECT_EQ(pc.ReadFile(kFile), Record(0, "CALC") + Record(0, "WRITE") + Record(1, "NOTEPAD"));
}

TEST_F(SafeProgramsTest, LeavingWithChanges) {
    // Close asks; Cancel stays, No leaves without saving. Esc leaves at once.
    EXPECT_EQ(Open({}, {"*"},
                   "type IDC_MODULE_NAME CALC\nclick IDC_ADD\nclick IDC_CLOSE\nanswer cancel\n"
                   "expect message \"Changes had been made. Save and apply changes before leaving "
                   "?\" Warning\nexpect dialog 138\nclose\nanswer no\n"),
              "")
        << Transcript();
    EXPECT_EQ(Open({}, {"*"}, "type IDC_MODULE_NAME CALC\nclick IDC_ADD\nescape\n"), "")
        << Transcript();
    // Neither leaving path wrote the file.
    EXPECT_FALSE(pc.Exists(kFile));
    EXPECT_EQ(Open({}, {"*"},
                   "type IDC_MODULE_NAME CALC\nclick IDC_ADD\nclick IDC_CLOSE\n"
                   "answer yes\nanswer ok\n"),
              "")
        << Transcript();
    // Yes saves and applies: CALC, then the "*" row.
    EXPECT_EQ(pc.ReadFile(kFile), Record(0, "CALC") + Record(1, "*"));
}

TEST_F(SafeProgramsTest, ADropKeepsTheSortedOrderAndMarksChanged) {
    // Dragging a row does not reorder the list: the rows stay sorted, but the dialog still counts
    // as changed.
    EXPECT_EQ(Open({"A", "B", "C", "D"}, {"*"},
                   "drag IDC_AUTHORIZED_LIST 3 to 0\n"
                   "expect cell IDC_AUTHORIZED_LIST 0 0 A\nexpect cell IDC_AUTHORIZED_LIST 3 0 D\n"
                   "expect rows IDC_AUTHORIZED_LIST 4\nexpect enabled IDC_APPLY\n"
                   "drag IDC_UNAUTHORIZED_LIST 0 to end\nexpect rows IDC_UNAUTHORIZED_LIST 1\n"
                   "escape\n"),
              "")
        << Transcript();
}

TEST_F(SafeProgramsTest, BrowseGivesTheModuleName) {
    pc.WriteFile("C:\\TOOLS\\My.Tool.exe", "");
    // The module name is the file name without its last extension, with case kept: "My.Tool".
    EXPECT_EQ(Open({}, {"*"},
                   "click IDC_BROWSE\nanswer-file C:\\TOOLS\\My.Tool.exe\n"
                   "expect text IDC_MODULE_NAME My.Tool\nexpect enabled IDC_ADD\nescape\n"),
              "")
        << Transcript();
}

}  // namespace
}  // namespace guard_test
