// The program guard's windows in the Qt backend: each template shown as laid out, a screenshot
// of each, and a drive scan whose progress window repaints and takes the Stop click while the
// scan runs on the one thread.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <filesystem>

#include "halvgate/guard/modguard_init_dlg.h"
#include "halvgate/guard/modguard_settings_dlg.h"
#include "halvgate/guard/safe_programs_dlg.h"
#include "halvgate/res/halvgate_resources.h"
#include "tests/support/test_machine.h"
#include "tests/ui_qt/dialog_window_checks.h"
#include "tests/ui_qt/qt_test_support.h"
#include "ui/qt/qt_screenshot.h"

namespace ui::qttest {
namespace {

// Answers the message box that `action` brings up with the button whose text is `button`.
QString Answer(const std::function<void()>& action, const QString& button) {
    // The box's title and text are returned as "Title: text", so a caller can check the whole
    // message in one expectation. The string stays empty if the box callback never runs.
    QString shown;
    WithNextModal(action, [&](QWidget& box) {
        auto* messageBox = qobject_cast<QMessageBox*>(&box);
        ASSERT_NE(messageBox, nullptr);
        shown = messageBox->windowTitle() + ": " + messageBox->text();
        for (QAbstractButton* b : messageBox->buttons()) {
            // Mnemonic ampersands are removed before comparing, so a button captioned "&Yes"
            // matches "Yes".
            if (b->text().remove('&') == button) {
                b->click();
                return;
            }
        }
        // This is reached only when no caption matched. No button is clicked in that case, and the
        // test is marked failed.
        ADD_FAILURE() << "no button " << button.toStdString();
    });
    return shown;
}

class GuardWindowsTest : public ::testing::Test {
  protected:
    // Every test builds its dialogs from the program's resources, so they are registered before
    // each one.
    void SetUp() override { halvgate::RegisterHalvgateResources(); }
    // Each test gets a fresh simulated machine. The scan test writes its folders into it and reads
    // the saved file back from it.
    halvern_test::TestMachine pc;
};

TEST_F(GuardWindowsTest, ModguardSettings) {
    halvgate::ModguardSettingsDialog dialog;
    InLoop(dialog, [&] {
        ExpectWindowShowsTemplate(dialog);
        ExpectTabOrderFollowsTemplate(dialog);
        // Ticking logging to a file is expected to enable both the path field and Apply.
        QTest::mouseClick(WidgetOf(dialog, "IDC_LOG_TO_FILE"), Qt::LeftButton);
        EXPECT_TRUE(WidgetOf(dialog, "IDC_LOG_PATH")->isEnabled());
        EXPECT_TRUE(WidgetOf(dialog, "IDC_APPLY")->isEnabled());
        QTest::keyClicks(WidgetOf(dialog, "IDC_LOG_PATH"), "C:\\LOGS\\guard.log");
        SaveScreenshot(dialog, "modguard-settings.png");
        // Closing with changes not yet applied asks whether to apply them. Answering No leaves
        // without applying, which is why DoModal below returns IDCANCEL.
        EXPECT_EQ(
            Answer([&] { QTest::mouseClick(WidgetOf(dialog, "IDC_CLOSE"), Qt::LeftButton); }, "No"),
            QStringLiteral("Warning: Changes had been made. Apply before leaving ?"));
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST_F(GuardWindowsTest, SafePrograms) {
    // _SETUP is given last here, yet the row check below expects it first. The list therefore
    // orders the names itself rather than keeping the order given.
    const std::vector<std::string> authorized = {"CALC", "WRITE", "_SETUP"};
    const std::vector<std::string> unauthorized = {"NOTEPAD", "REGEDIT"};
    halvgate::SafeProgramsDialog dialog(nullptr, authorized, unauthorized,
                                        "C:\\WINDOWS\\DO2000MF.CFG");
    InLoop(dialog, [&] {
        ExpectWindowShowsTemplate(dialog);
        ExpectTabOrderFollowsTemplate(dialog);
        Settle();
        auto* left = WidgetOf<QTreeWidget>(dialog, "IDC_AUTHORIZED_LIST");
        auto* right = WidgetOf<QTreeWidget>(dialog, "IDC_UNAUTHORIZED_LIST");
        ASSERT_NE(left, nullptr);
        ASSERT_EQ(left->topLevelItemCount(), 3);
        EXPECT_EQ(left->topLevelItem(0)->text(0), QStringLiteral("_SETUP"));
        EXPECT_EQ(left->headerItem()->text(0), QStringLiteral("Program / Module Name"));
        EXPECT_FALSE(left->topLevelItem(0)->icon(0).isNull());
        ASSERT_EQ(right->topLevelItemCount(), 2);
        EXPECT_FALSE(right->topLevelItem(0)->icon(0).isNull());
        SaveScreenshot(dialog, "safe-programs.png");
        // Escape typed in the module name field cancels the whole dialog.
        QTest::keyClick(WidgetOf(dialog, "IDC_MODULE_NAME"), Qt::Key_Escape);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST_F(GuardWindowsTest, InitializationScanRepaintsAndTakesStop) {
    // Enough folders that the scan pumps many messages.
    for (int i = 0; i < 400; ++i) {
        // Each of the 400 folders gets one .exe. The stopped scan is later expected to have saved
        // fewer records than that.
        std::filesystem::create_directories(pc.HostPath("C:\\TREE") / ("F" + std::to_string(i)));
        pc.WriteFile("C:\\TREE\\F" + std::to_string(i) + "\\p" + std::to_string(i) + ".exe", "");
    }
    halvgate::ModguardInitDialog dialog;
    bool stopped = false;
    // -1 means the progress bar was never read. The final check expects the handler to have set it
    // to 0.
    int progressSeen = -1;
    InLoop(dialog, [&] {
        ExpectWindowShowsTemplate(dialog);
        ExpectTabOrderFollowsTemplate(dialog);
        SaveScreenshot(dialog, "modguard-init.png");
        // While the scan runs, the progress window is up: it is shown, then Stop is clicked.
        QTimer watch;
        // The timer ticks every 5 ms while the Full Init click below is busy scanning. Each tick
        // looks for the progress window by its title and by its children's names.
        watch.setInterval(5);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                // The stopped flag makes the handler act only once, even if another tick is
                // already pending when the timer is stopped.
                if (stopped || !top->isVisible() || top->windowTitle() != "Initializing ...") {
                    continue;
                }
                auto* bar = top->findChild<QProgressBar*>("IDC_PROGRESS");
                auto* stop = top->findChild<QPushButton*>("IDC_STOP");
                if (bar == nullptr || stop == nullptr) {
                    continue;
                }
                progressSeen = bar->value();
                // While the progress window is up, the main dialog is expected to be disabled.
                EXPECT_FALSE(dialog.IsWindowEnabled());  // disabled while the scan runs
                EXPECT_TRUE(top->grab().save(QString::fromStdString(ScreenshotFolder()) +
                                             "/scan-progress.png"));
                stopped = true;
                // The timer is stopped before Stop is clicked. That click waits on a confirmation
                // box, during which more ticks could otherwise arrive.
                watch.stop();
                EXPECT_EQ(Answer([&] { QTest::mouseClick(stop, Qt::LeftButton); }, "Yes"),
                          QStringLiteral("Warning: Are you sure to stop now ?"));
            }
        });
        watch.start();
        // The overwrite question is answered Yes, which starts the scan inside this click. Once
        // the click is done, the dialog is expected to be enabled again.
        EXPECT_EQ(
            Answer([&] { QTest::mouseClick(WidgetOf(dialog, "IDC_FULL_INIT"), Qt::LeftButton); },
                   "Yes"),
            QStringLiteral("Confirmation: Configuration file already exists. This file will "
                           "be overwritten if you continue. Continue ?"));
        watch.stop();
        // The scan's end must re-enable the main dialog that was disabled while it ran.
        EXPECT_TRUE(WindowOf(dialog)->isEnabled());
        QTest::mouseClick(WidgetOf(dialog, "IDC_CLOSE"), Qt::LeftButton);
    });
    dialog.DoModal();
    EXPECT_TRUE(stopped);
    EXPECT_EQ(progressSeen, 0);  // the only drive was still being scanned
    // Stopped: the file holds what was found so far, fewer than every program.
    const std::size_t records = pc.ReadFile("C:\\Program Files\\Halvern\\SAFEMOD.CFG").size() / 103;
    EXPECT_LT(records, 400u);
}

}  // namespace
}  // namespace ui::qttest
