// The Win32 backend in the process, on the real API (Wine in CI): the sample dialog's window is
// built from its template, shows the model's state, and sends what happens to its controls into
// the dialog's input rules.
#include "ui/win32/win32_backend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/ui/sample_dialog.h"
#include "ui/dialog.h"
#include "ui/win32/win32_headers.h"

namespace ui::test {
namespace {

std::string TextOf(HWND window) {
    char text[256] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

std::string ClassOf(HWND window) {
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

bool Logged(const SampleDialog& dialog, const std::string& entry) {
    return std::find(dialog.log.begin(), dialog.log.end(), entry) != dialog.log.end();
}

class Win32BackendTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dialog_.Create());
        window_ = win32::Win32Backend::WindowOf(&dialog_);
        ASSERT_NE(window_, nullptr);
        Pump();
    }
    void TearDown() override {
        dialog_.DestroyWindow();
        EXPECT_FALSE(IsWindow(window_));
    }

    HWND Item(int id) const { return GetDlgItem(window_, id); }
    void Pump() {
        while (backend_.PumpOneMessage()) {
        }
    }
    // A key as Windows queues it for the control with the focus.
    void Key(int id, WPARAM key) {
        PostMessageA(Item(id), WM_KEYDOWN, key, 0);
        Pump();
    }
    void Command(int id, UINT code) {
        SendMessageA(window_, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(Item(id)));
    }

    win32::Win32Backend backend_;
    ScopedBackend installed_{backend_};
    SampleDialog dialog_;
    HWND window_ = nullptr;
};

TEST_F(Win32BackendTest, TheWindowShowsTheTemplateAndTheModel) {
    EXPECT_EQ(TextOf(window_), "Sample");
    EXPECT_EQ(ClassOf(Item(IDC_NAME)), "Edit");
    EXPECT_EQ(ClassOf(Item(IDC_LIST)), "SysListView32");
    EXPECT_EQ(ClassOf(Item(IDC_COMBO)), "ComboBox");
    EXPECT_EQ(ClassOf(Item(IDC_PROGRESS)), "msctls_progress32");
    EXPECT_EQ(TextOf(Item(IDC_NAME)), "initial");
    EXPECT_FALSE(IsWindowVisible(Item(IDC_SECRET)));
    EXPECT_FALSE(IsWindowEnabled(Item(IDC_LOCKED)));
    EXPECT_NE(GetWindowLongA(Item(IDC_PASSWORD), GWL_STYLE) & ES_PASSWORD, 0);
    EXPECT_EQ(SendMessageA(Item(IDC_LIST), LVM_GETITEMCOUNT, 0, 0), 5);
    HWND header = reinterpret_cast<HWND>(SendMessageA(Item(IDC_LIST), LVM_GETHEADER, 0, 0));
    EXPECT_EQ(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0), 2);
    EXPECT_EQ(SendMessageA(Item(IDC_COMBO), CB_GETCOUNT, 0, 0), 3);
    EXPECT_EQ(SendMessageA(Item(IDC_COMBO), CB_GETCURSEL, 0, 0), 0);
    // The controls sit where the framework reckons them, so that points agree.
    RECT bounds{};
    GetWindowRect(Item(IDC_LIST), &bounds);
    MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&bounds), 2);
    const Rect expected = dialog_.Item(IDC_LIST).Bounds();
    EXPECT_EQ(bounds.left, expected.left);
    EXPECT_EQ(bounds.top, expected.top);
    EXPECT_EQ(bounds.right, expected.right);
    EXPECT_EQ(bounds.bottom, expected.bottom);

    dialog_.SetDlgItemText(IDC_NAME, "set by the program");
    dialog_.CheckDlgButton(IDC_PLAIN, BST_CHECKED);
    dialog_.EnableDlgItem(IDC_NAME, false);
    dialog_.ShowDlgItem(IDC_SECRET, true);
    dialog_.SetWindowText("New caption");
    dialog_.List(IDC_LIST).DeleteItem(0);
    Pump();
    EXPECT_EQ(TextOf(Item(IDC_NAME)), "set by the program");
    EXPECT_EQ(SendMessageA(Item(IDC_PLAIN), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_FALSE(IsWindowEnabled(Item(IDC_NAME)));
    EXPECT_TRUE(IsWindowVisible(Item(IDC_SECRET)));
    EXPECT_EQ(TextOf(window_), "New caption");
    EXPECT_EQ(SendMessageA(Item(IDC_LIST), LVM_GETITEMCOUNT, 0, 0), 4);
}

TEST_F(Win32BackendTest, ControlNotificationsGoThroughTheDialogsRules) {
    // Check boxes and radio buttons never check themselves: the dialog does, and they show it.
    SendMessageA(Item(IDC_REMEMBER), BM_CLICK, 0, 0);
    EXPECT_EQ(dialog_.IsDlgButtonChecked(IDC_REMEMBER), BST_CHECKED);
    EXPECT_EQ(SendMessageA(Item(IDC_REMEMBER), BM_GETCHECK, 0, 0), BST_CHECKED);
    SendMessageA(Item(IDC_PLAIN), BM_CLICK, 0, 0);
    EXPECT_EQ(SendMessageA(Item(IDC_PLAIN), BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_TRUE(Logged(dialog_, "clicked 1003 check 0"));
    SendMessageA(Item(IDC_ALPHA), BM_CLICK, 0, 0);
    SendMessageA(Item(IDC_BETA), BM_CLICK, 0, 0);
    EXPECT_EQ(SendMessageA(Item(IDC_ALPHA), BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(SendMessageA(Item(IDC_BETA), BM_GETCHECK, 0, 0), BST_CHECKED);

    // Typing: the dialog gets the text, and the field shows what the dialog kept.
    SetWindowTextA(Item(IDC_NAME), "typed");
    EXPECT_EQ(dialog_.GetDlgItemText(IDC_NAME), "typed");
    EXPECT_TRUE(Logged(dialog_, "changed typed"));
    SetWindowTextA(Item(IDC_NUMBER), "12345");
    EXPECT_EQ(dialog_.GetDlgItemText(IDC_NUMBER), "1234");
    EXPECT_EQ(TextOf(Item(IDC_NUMBER)), "1234");

    SendMessageA(Item(IDC_COMBO), CB_SETCURSEL, 2, 0);
    Command(IDC_COMBO, CBN_SELCHANGE);
    EXPECT_EQ(dialog_.Combo(IDC_COMBO).GetCurSel(), 2);
    EXPECT_TRUE(Logged(dialog_, "selchange 2"));
}

TEST_F(Win32BackendTest, TheListSelectsOnlyAsTheDialogSays) {
    HWND list = Item(IDC_LIST);
    // The control's own selection changes are refused.
    LVITEMA state{};
    state.stateMask = LVIS_SELECTED;
    state.state = LVIS_SELECTED;
    SendMessageA(list, LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&state));
    EXPECT_EQ(SendMessageA(list, LVM_GETITEMSTATE, 1, LVIS_SELECTED), 0);

    // A click on a row is the dialog's list click; the row it selects shows selected.
    RECT row{};
    row.left = LVIR_BOUNDS;
    SendMessageA(list, LVM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&row));
    NMITEMACTIVATE click{};
    click.hdr.hwndFrom = list;
    click.hdr.idFrom = IDC_LIST;
    click.hdr.code = static_cast<UINT>(NM_CLICK);
    click.ptAction = {row.left + 5, (row.top + row.bottom) / 2};
    SendMessageA(window_, WM_NOTIFY, IDC_LIST, reinterpret_cast<LPARAM>(&click));
    Pump();
    EXPECT_EQ(dialog_.List(IDC_LIST).GetNextItem(-1, LVNI_SELECTED), 2);
    EXPECT_EQ(SendMessageA(list, LVM_GETITEMSTATE, 2, LVIS_SELECTED), LVIS_SELECTED);
    EXPECT_TRUE(Logged(dialog_, "listclick 2 0"));

    dialog_.List(IDC_LIST).SetItemState(4, LVIS_SELECTED, LVIS_SELECTED);
    Pump();
    EXPECT_EQ(SendMessageA(list, LVM_GETITEMSTATE, 4, LVIS_SELECTED), LVIS_SELECTED);
}

TEST_F(Win32BackendTest, DialogManagerKeysAreTheDialogs) {
    dialog_.GotoDlgCtrl(IDC_NAME);
    Key(IDC_NAME, VK_TAB);
    EXPECT_EQ(dialog_.GetFocusId(), IDC_PASSWORD);
    EXPECT_EQ(GetFocus(), Item(IDC_PASSWORD));
    // Enter presses the default button, Apply, not the IDOK Windows would send.
    Key(IDC_PASSWORD, VK_RETURN);
    EXPECT_TRUE(Logged(dialog_, "apply"));
    EXPECT_FALSE(Logged(dialog_, "ok"));
    // The close box is the dialog's close command.
    SendMessageA(window_, WM_CLOSE, 0, 0);
    EXPECT_TRUE(Logged(dialog_, "close"));
}

}  // namespace
}  // namespace ui::test
