// Halvgate's windows in the Qt backend: every control of each template shown with its caption,
// visibility and enabled state, each caption fitting its control, a screenshot of each window,
// and a short session in the main window played on the widgets.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>
#include <cstdlib>

#include "common/nt_protocol.h"
#include "common/vector_item_rows.h"
#include "halvgate/access/login_dlg.h"
#include "halvgate/driver/vxd_client.h"
#include "halvgate/mainwindow/about_dlg.h"
#include "halvgate/mainwindow/protected_items_dlg.h"
#include "halvgate/mainwindow/protected_items_dlg_ids.h"
#include "halvgate/res/halvgate_resources.h"
#include "halvgate/settings/action_settings_dlg.h"
#include "halvgate/settings/config_location_dlg.h"
#include "halvgate/settings/hotkey_dlg.h"
#include "halvgate/settings/settings_dlg.h"
#include "tests/support/test_machine.h"
#include "tests/ui_qt/dialog_window_checks.h"
#include "tests/ui_qt/qt_test_support.h"
#include "ui/qt/qt_group_box.h"
#include "ui/qt/qt_screenshot.h"
#include "ui/qt/qt_text.h"
#include "ui/qt/qt_window.h"

namespace ui::qttest {
namespace {

class HalvgateWindowsTest : public ::testing::Test {
  protected:
    // Every test builds its dialogs from the program's resources, so they are registered before
    // each one.
    void SetUp() override { halvgate::RegisterHalvgateResources(); }
    halvern_test::TestMachine pc;
};

TEST_F(HalvgateWindowsTest, AboutBox) {
    halvgate::CAboutDlg about;
    InLoop(about, [&] {
        ExpectWindowShowsTemplate(about);
        ExpectTabOrderFollowsTemplate(about);
        // This fails only when the window has no icon while the dialog reports having one. A
        // dialog without an icon may show none.
        EXPECT_FALSE(WindowOf(about)->windowIcon().isNull() && about.GetIcon() != 0);
        // The web address field must show CAboutDlg::kWebAddress exactly as defined.
        EXPECT_EQ(WidgetOf<QLineEdit>(about, "IDC_WEB_ADDRESS")->text().toStdString(),
                  halvgate::CAboutDlg::kWebAddress);
        // The picture is the program's icon.
        for (const Control* control : about.Controls()) {
            // Every icon control in the template must show a pixmap that is not empty.
            if (control->Kind() == ControlKind::Icon) {
                auto* picture = qobject_cast<QLabel*>(WidgetOfControl(about, *control));
                ASSERT_NE(picture, nullptr);
                EXPECT_FALSE(picture->pixmap().isNull());
            }
        }
        SaveScreenshot(about, "about-box.png");
        // OK ends the dialog, so DoModal below returns IDOK.
        QTest::mouseClick(WidgetOf(about, "IDOK"), Qt::LeftButton);
    });
    EXPECT_EQ(about.DoModal(), IDOK);
}

TEST_F(HalvgateWindowsTest, LoginDialog) {
    halvern::ConfigHeader header;
    win::DWORD verified = 0;
    win::DWORD switchOff = 1;
    win::DWORD loginOnly = 0;
    halvgate::CLoginDlg login(header, verified, switchOff, loginOnly);
    InLoop(login, [&] {
        ExpectWindowShowsTemplate(login);
        ExpectTabOrderFollowsTemplate(login);
        // The password field hides what is typed, and has the focus.
        auto* password = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(password, nullptr);
        EXPECT_EQ(password->echoMode(), QLineEdit::Password);
        SaveScreenshot(login, "login-dialog.png");
        // Escape cancels the login, so DoModal returns IDCANCEL.
        QTest::keyClick(password, Qt::Key_Escape);
    });
    EXPECT_EQ(login.DoModal(), IDCANCEL);
}

TEST_F(HalvgateWindowsTest, MainWindowSession) {
    using namespace halvgate;
    using namespace halvgate::protected_items_dlg;
    CProtectedItemsDlg window;
    // DoModal's caller checks this flag to know the lambda ran to its end. A failed ASSERT inside
    // returns early and leaves the flag false.
    bool played = false;
    InLoop(window, [&] {
        ExpectWindowShowsTemplate(window);
        ExpectTabOrderFollowsTemplate(window);
        EXPECT_FALSE(WindowOf(window)->windowIcon().isNull());
        auto* list = WidgetOf<QTreeWidget>(window, "IDC_ITEM_LIST");
        ASSERT_NE(list, nullptr);
        // All 13 columns with headings that can be read in full.
        Settle();
        ASSERT_EQ(list->columnCount(), 13);
        const QFontMetrics metrics(list->header()->font());
        for (int c = 0; c < 13; ++c) {
            SCOPED_TRACE(list->headerItem()->text(c).toStdString());
            // An 8 pixel margin is required. For example, a heading 60 px wide needs a section of
            // at least 68 px.
            EXPECT_LE(metrics.horizontalAdvance(list->headerItem()->text(c)) + 8,
                      list->header()->sectionSize(c));
        }

        // Type a path, choose a preset, add the item.
        auto* path = WidgetOf<QLineEdit>(window, "IDC_PATH");
        auto* add = WidgetOf<QPushButton>(window, "IDC_ADD_ITEM");
        // Add starts disabled while the path is empty, and becomes enabled once text has been
        // typed.
        EXPECT_FALSE(add->isEnabled());
        path->setFocus();
        QTest::keyClicks(path, "C:\\WINDOWS\\notepad.exe");
        EXPECT_TRUE(add->isEnabled());
        // Tab moves on to "File..." in the window and in the dialog.
        QTest::keyClick(path, Qt::Key_Tab);
        // The model's focus id and Qt's focus widget must agree on where Tab moved the focus.
        EXPECT_EQ(window.GetFocusId(), IDC_BROWSE_FILE);
        EXPECT_EQ(QApplication::focusWidget(), WidgetOf(window, "IDC_BROWSE_FILE"));
        QTest::mouseClick(WidgetOf(window, "IDC_PRESET_READ_ONLY"), Qt::LeftButton);
        // The read-only preset is expected to tick IDC_RIGHT_WRITE_MODIFY.
        EXPECT_TRUE(WidgetOf<QCheckBox>(window, "IDC_RIGHT_WRITE_MODIFY")->isChecked());
        QTest::mouseClick(add, Qt::LeftButton);
        Settle();
        ASSERT_EQ(list->topLevelItemCount(), 1);
        EXPECT_EQ(list->topLevelItem(0)->text(0), QStringLiteral("C:\\WINDOWS\\notepad.exe"));
        // Each added row carries an icon in its first column.
        EXPECT_FALSE(list->topLevelItem(0)->icon(0).isNull());
        // A second item, typed and added with Enter (the default button).
        path->selectAll();
        QTest::keyClicks(path, "C:\\DATA\\*.DOC");
        QTest::mouseClick(WidgetOf(window, "IDC_PRESET_NO_ACCESS"), Qt::LeftButton);
        path->setFocus();
        // Enter in the path field presses the default button, which adds the second row.
        QTest::keyClick(path, Qt::Key_Return);
        Settle();
        ASSERT_EQ(list->topLevelItemCount(), 2);
        SaveScreenshot(window, "main-window.png");

        // Drag the second row onto the first: it moves to the top.
        QWidget* rows = list->viewport();
        const QPoint from = list->visualItemRect(list->topLevelItem(1)).center();
        // The target point is 8 px above the centre of the first row, so the drop aims at that
        // row's upper half.
        const QPoint onto = list->visualItemRect(list->topLevelItem(0)).center() - QPoint(0, 8);
        SendMouse(rows, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        // A first small move away from the press point comes before the move to the target.
        SendMouse(rows, QEvent::MouseMove, from - QPoint(0, 6), Qt::NoButton, Qt::LeftButton);
        SendMouse(rows, QEvent::MouseMove, onto, Qt::NoButton, Qt::LeftButton);
        SendMouse(rows, QEvent::MouseButtonRelease, onto, Qt::LeftButton, Qt::NoButton);
        // After the release, the two rows are expected to have swapped places.
        EXPECT_EQ(list->topLevelItem(0)->text(0), QStringLiteral("C:\\DATA\\*.DOC"));
        EXPECT_EQ(list->topLevelItem(1)->text(0), QStringLiteral("C:\\WINDOWS\\notepad.exe"));

        // Apply, and answer its message box.
        auto* apply = WidgetOf<QPushButton>(window, "IDC_APPLY");
        EXPECT_TRUE(apply->isEnabled());
        QString message;
        // This returns true when a modal box came up. The box's first button is clicked, whatever
        // it is.
        EXPECT_TRUE(WithNextModal([&] { QTest::mouseClick(apply, Qt::LeftButton); },
                                  [&](QWidget& box) {
                                      auto* messageBox = qobject_cast<QMessageBox*>(&box);
                                      ASSERT_NE(messageBox, nullptr);
                                      message =
                                          messageBox->windowTitle() + ": " + messageBox->text();
                                      messageBox->buttons().front()->click();
                                  }));
        EXPECT_EQ(message, QStringLiteral("Success!: Changes had been applied successfully"));
        // Apply goes disabled again once the changes have been applied.
        EXPECT_FALSE(apply->isEnabled());
        played = true;
        QTest::mouseClick(WidgetOf(window, "IDC_CLOSE"), Qt::LeftButton);
    });
    EXPECT_EQ(window.DoModal(), IDCANCEL);
    EXPECT_TRUE(played);
    // Applying is expected to have written the item configuration file on the simulated machine.
    EXPECT_FALSE(pc.ReadFile("C:\\WINDOWS\\DO2000IF.CFG").empty());
}

// The main window on a Windows 9x machine: the 14 columns with the Recursive one, the 9x-only
// controls shown and the NT-only ones hidden, an item added and applied to the driver's table.
TEST(HalvgateWindows9xTest, MainWindowOn9x) {
    using namespace halvgate;
    // This test uses no fixture, so resources are registered here before the Win9x machine is
    // made.
    halvgate::RegisterHalvgateResources();
    // The Win9x family changes the main window. It adds a Recursive column and a Recursive
    // control, and hides the prompt, ask-password and safe-programs controls.
    halvern_test::TestMachine pc(winsim::Family::Win9x);
    CProtectedItemsDlg window;
    bool played = false;
    InLoop(window, [&] {
        ExpectWindowShowsTemplate(window);
        EXPECT_TRUE(WidgetOf(window, "IDC_RIGHT_RECURSIVE")->isVisible());
        EXPECT_FALSE(WidgetOf(window, "IDC_ACTION_PROMPT")->isVisible());
        EXPECT_FALSE(WidgetOf(window, "IDC_ACTION_ASK_PASSWORD")->isVisible());
        EXPECT_FALSE(WidgetOf(window, "IDC_SAFE_PROGRAMS")->isVisible());
        auto* list = WidgetOf<QTreeWidget>(window, "IDC_ITEM_LIST");
        ASSERT_NE(list, nullptr);
        Settle();
        ASSERT_EQ(list->columnCount(), 14);
        // The extra column is at index 3. That is where the rows below show "No" and "Yes".
        EXPECT_EQ(list->headerItem()->text(3), QStringLiteral("Recursive"));
        const QFontMetrics metrics(list->header()->font());
        for (int c = 0; c < 14; ++c) {
            SCOPED_TRACE(list->headerItem()->text(c).toStdString());
            EXPECT_LE(metrics.horizontalAdvance(list->headerItem()->text(c)) + 8,
                      list->header()->sectionSize(c));
        }

        auto* path = WidgetOf<QLineEdit>(window, "IDC_PATH");
        path->setFocus();
        QTest::keyClicks(path, "C:\\DATA\\*");
        QTest::mouseClick(WidgetOf(window, "IDC_PRESET_NO_ACCESS"), Qt::LeftButton);
        QTest::mouseClick(WidgetOf(window, "IDC_ADD_ITEM"), Qt::LeftButton);
        path->selectAll();
        QTest::keyClicks(path, "C:\\GAMES\\*.EXE");
        QTest::mouseClick(WidgetOf(window, "IDC_PRESET_FULL_HIDDEN"), Qt::LeftButton);
        // The full-hidden preset is expected to tick Recursive. The no-access preset used for the
        // first row leaves it unticked.
        EXPECT_TRUE(WidgetOf<QCheckBox>(window, "IDC_RIGHT_RECURSIVE")->isChecked());
        QTest::mouseClick(WidgetOf(window, "IDC_ADD_ITEM"), Qt::LeftButton);
        Settle();
        ASSERT_EQ(list->topLevelItemCount(), 2);
        // The first row, added with no access, shows "No" for Recursive. The second, added with
        // full hidden, shows "Yes".
        EXPECT_EQ(list->topLevelItem(0)->text(3), QStringLiteral("No"));
        EXPECT_EQ(list->topLevelItem(1)->text(3), QStringLiteral("Yes"));
        // Unlike the rows on NT, rows on 9x carry no icon.
        EXPECT_TRUE(list->topLevelItem(0)->icon(0).isNull());
        SaveScreenshot(window, "main-window-9x.png");

        QString message;
        EXPECT_TRUE(
            WithNextModal([&] { QTest::mouseClick(WidgetOf(window, "IDC_APPLY"), Qt::LeftButton); },
                          [&](QWidget& box) {
                              auto* messageBox = qobject_cast<QMessageBox*>(&box);
                              ASSERT_NE(messageBox, nullptr);
                              message = messageBox->windowTitle() + ": " + messageBox->text();
                              messageBox->buttons().front()->click();
                          }));
        // The 9x machine answers with a different message from the NT one.
        EXPECT_EQ(message, QStringLiteral("Information: Changes had been applied"));
        played = true;
        QTest::mouseClick(WidgetOf(window, "IDC_CLOSE"), Qt::LeftButton);
    });
    EXPECT_EQ(window.DoModal(), IDCANCEL);
    EXPECT_TRUE(played);
    halvern::VectorItemRows table;
    // The items are read back from the simulated driver. Row 1 holds the second path added, so the
    // driver keeps the items in the order they were added.
    halvgate::CVxdClient().LoadItemsFromDriver(table, 0);
    ASSERT_EQ(table.RowCount(), 2);
    EXPECT_EQ(table.CellText(1, 0), "C:\\GAMES\\*.EXE");
}

// The settings dialogs: each control shown as its template says, the captions fitting, the
// tab order, and a screenshot.
TEST_F(HalvgateWindowsTest, SettingsDialog) {
    halvern::ConfigHeader header;
    // SetDefaults gives the header known values before the dialog reads it.
    header.SetDefaults();
    halvgate::CSettingsDlg settings;
    // The header and the config path are handed over before the dialog is shown.
    settings.SetUpNt(&header, "C:\\WINDOWS\\DO2000IF.CFG");
    InLoop(settings, [&] {
        ExpectWindowShowsTemplate(settings);
        ExpectTabOrderFollowsTemplate(settings);
        // The label fields read as labels: filled, without a frame, not editable.
        auto* label = WidgetOf<QLineEdit>(settings, "IDC_FLY_PASSWORD_LABEL");
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), QStringLiteral("On the Fly Password"));
        EXPECT_FALSE(label->hasFrame());
        EXPECT_TRUE(label->isReadOnly());
        EXPECT_EQ(WidgetOf<QLineEdit>(settings, "IDC_LOGON_PASSWORD")->echoMode(),
                  QLineEdit::Password);
        // With this setup, the config location control is hidden.
        EXPECT_FALSE(WidgetOf(settings, "IDC_CONFIG_LOCATION")->isVisible());
        SaveScreenshot(settings, "settings-dialog.png");
        // Escape sent to the window itself cancels the dialog.
        QTest::keyClick(WindowOf(settings), Qt::Key_Escape);
    });
    EXPECT_EQ(settings.DoModal(), IDCANCEL);
}

TEST_F(HalvgateWindowsTest, ActionSettingsDialog) {
    halvern::ConfigHeader header;
    header.SetDefaults();
    win::DWORD changed = 0;
    halvgate::CActionSettingsDlg actions;
    // The dialog reports through changed whether anything was changed. It is expected to be 1
    // after OK with new choices.
    actions.SetUp(&header, &changed);
    InLoop(actions, [&] {
        ExpectWindowShowsTemplate(actions);
        EXPECT_TRUE(WidgetOf<QRadioButton>(actions, "IDC_PROMPT_ONCE_YES")->isChecked());
        SaveScreenshot(actions, "action-settings.png");
        // Clicked where the user aims at a short caption's row: at the middle of the control.
        QTest::mouseClick(WidgetOf(actions, "IDC_PROMPT_ALWAYS"), Qt::LeftButton);
        QTest::mouseClick(WidgetOf(actions, "IDC_PASSWORD_ONCE_FOR_ALL"), Qt::LeftButton);
        // Each click changes only its own group. The prompt choice moves from once-yes to always,
        // and the password choice is set separately.
        EXPECT_TRUE(WidgetOf<QRadioButton>(actions, "IDC_PROMPT_ALWAYS")->isChecked());
        EXPECT_FALSE(WidgetOf<QRadioButton>(actions, "IDC_PROMPT_ONCE_YES")->isChecked());
        QTest::mouseClick(WidgetOf(actions, "IDOK"), Qt::LeftButton);
    });
    EXPECT_EQ(actions.DoModal(), IDOK);
    EXPECT_EQ(changed, 1u);
    // After OK, the header holds the new choices: PromptAction is 1 and PasswordAction is
    // kPasswordOnceForAll.
    EXPECT_EQ(header.PromptAction(), 1u);
    EXPECT_EQ(header.PasswordAction(), halvern::ConfigHeader::kPasswordOnceForAll);
}

TEST_F(HalvgateWindowsTest, HotkeySettingsDialog) {
    halvgate::CHotkeyDlg hotkeys;
    InLoop(hotkeys, [&] {
        ExpectWindowShowsTemplate(hotkeys);
        ExpectTabOrderFollowsTemplate(hotkeys);
        // Ticking the login option is expected to enable its key field.
        QTest::mouseClick(WidgetOf(hotkeys, "IDC_LOGIN_ENABLE"), Qt::LeftButton);
        EXPECT_TRUE(WidgetOf(hotkeys, "IDC_LOGIN_KEY")->isEnabled());
        SaveScreenshot(hotkeys, "hotkey-settings.png");
        // Escape with a change pending asks whether to apply first. Answering No leaves with
        // IDCANCEL.
        EXPECT_TRUE(WithNextModal(
            [&] { QTest::keyClick(WindowOf(hotkeys), Qt::Key_Escape); },
            [&](QWidget& box) {
                auto* question = qobject_cast<QMessageBox*>(&box);
                ASSERT_NE(question, nullptr);
                EXPECT_EQ(question->text(),
                          QStringLiteral("Changes had been made. Apply before leaving ?"));
                question->button(QMessageBox::No)->click();
            }));
    });
    EXPECT_EQ(hotkeys.DoModal(), IDCANCEL);
}

TEST_F(HalvgateWindowsTest, ConfigLocationDialog) {
    halvgate::CConfigLocationDlg location;
    InLoop(location, [&] {
        ExpectWindowShowsTemplate(location);
        ExpectTabOrderFollowsTemplate(location);
        // The path field is disabled when the dialog opens.
        EXPECT_FALSE(WidgetOf(location, "IDC_PATH")->isEnabled());
        SaveScreenshot(location, "config-location.png");
        QTest::keyClick(WindowOf(location), Qt::Key_Escape);
    });
    EXPECT_EQ(location.DoModal(), IDCANCEL);
}

}  // namespace
}  // namespace ui::qttest
