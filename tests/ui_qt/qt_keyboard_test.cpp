// The dialog manager's keyboard in the Qt backend: Tab, the arrows, Space and Alt+letter reach
// the framework, and the widgets show what it decided instead of Qt's own focus chain.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include "tests/ui_qt/qt_sample_dialog.h"
#include "tests/ui_qt/qt_test_support.h"

namespace ui::qttest {
namespace {

class QtKeyboardTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dialog.Create());
        ASSERT_TRUE(QTest::qWaitForWindowActive(WindowOf(dialog)));
    }
    void TearDown() override { dialog.DestroyWindow(); }
    QWidget* Focused() { return WindowOf(dialog)->focusWidget(); }
    QtSampleDialog dialog;
};

TEST_F(QtKeyboardTest, TabAndArrowsFollowTheGroupRules) {
    auto* manual = WidgetOf<QCheckBox>(dialog, "IDC_MANUAL");
    auto* first = WidgetOf<QRadioButton>(dialog, "IDC_FIRST");
    auto* second = WidgetOf<QRadioButton>(dialog, "IDC_SECOND");
    QTest::mouseClick(second, Qt::LeftButton);
    manual->setFocus();
    ASSERT_EQ(dialog.GetFocusId(), IDC_MANUAL);

    // The checked button holds the group's tab stop.
    QTest::keyClick(manual, Qt::Key_Tab);
    EXPECT_EQ(dialog.GetFocusId(), IDC_SECOND);
    EXPECT_EQ(Focused(), second);

    // An arrow wraps within the group and chooses the button it reaches.
    QTest::keyClick(second, Qt::Key_Right);
    EXPECT_EQ(Focused(), first);
    EXPECT_TRUE(first->isChecked());
    EXPECT_FALSE(second->isChecked());
    EXPECT_EQ(dialog.IsDlgButtonChecked(IDC_FIRST), BST_CHECKED);

    QTest::keyClick(first, Qt::Key_Tab);
    EXPECT_EQ(Focused(), WidgetOf(dialog, "IDC_CHOICE"));
    QTest::keyClick(Focused(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(Focused(), first);
    QTest::keyClick(first, Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(Focused(), manual);

    EXPECT_EQ(dialog.log,
              (std::vector<std::string>{"clicked 2007 check 1", "clicked 2006 check 1"}));
}

TEST_F(QtKeyboardTest, SpaceAndMnemonicsPressAndFocusAsTheDialogManagerSays) {
    auto* manual = WidgetOf<QCheckBox>(dialog, "IDC_MANUAL");
    manual->setFocus();
    QTest::keyClick(manual, Qt::Key_Space);
    // Not automatic: the click is reported and the box stays as the program leaves it.
    EXPECT_FALSE(manual->isChecked());

    // "&Name:" hands the focus to the edit after it; "&Add" is pressed.
    QTest::keyClick(manual, Qt::Key_N, Qt::AltModifier);
    EXPECT_EQ(dialog.GetFocusId(), IDC_NAME);
    EXPECT_EQ(Focused(), WidgetOf(dialog, "IDC_NAME"));
    QTest::keyClick(Focused(), Qt::Key_A, Qt::AltModifier);
    // A space typed into an edit is text.
    dialog.GotoDlgCtrl(IDC_NAME);
    QTest::keyClick(Focused(), Qt::Key_Space);
    EXPECT_EQ(dialog.GetDlgItemText(IDC_NAME), " ");
    EXPECT_EQ(dialog.log, (std::vector<std::string>{"clicked 2005 check 0", "add", "changed  "}));
}

}  // namespace
}  // namespace ui::qttest
