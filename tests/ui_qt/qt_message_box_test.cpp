// Message boxes show the buttons, icon and caption the flags ask for, and return the id of the
// button the user pressed.
#include <gtest/gtest.h>

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include "tests/ui_qt/qt_test_support.h"
#include "ui/message_box.h"

namespace ui::qttest {
namespace {

// One case per flag combination: the flags, the buttons expected with the default first, the icon,
// the button the handler presses and the id MessageBox must then return.
struct BoxCase {
    unsigned type;
    std::vector<QMessageBox::StandardButton> buttons;  // in the order shown
    QMessageBox::Icon icon;
    QMessageBox::StandardButton press;
    int result;
};

// Each case opens a box, checks its title, text, icon, stay-on-top hint, buttons and default, then
// presses a button and checks the returned id.
TEST(QtMessageBoxTest, ButtonsIconAndCaptionFollowTheFlags) {
    const BoxCase cases[] = {
        {MB_OK, {QMessageBox::Ok}, QMessageBox::NoIcon, QMessageBox::Ok, IDOK},
        {MB_OK | MB_ICONINFORMATION,
         {QMessageBox::Ok},
         QMessageBox::Information,
         QMessageBox::Ok,
         IDOK},
        {MB_OKCANCEL | MB_ICONERROR,
         {QMessageBox::Ok, QMessageBox::Cancel},
         QMessageBox::Critical,
         QMessageBox::Cancel,
         IDCANCEL},
        {MB_YESNO | MB_ICONQUESTION,
         {QMessageBox::Yes, QMessageBox::No},
         QMessageBox::Question,
         QMessageBox::No,
         IDNO},
        {MB_YESNOCANCEL | MB_ICONWARNING | MB_TOPMOST,
         {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel},
         QMessageBox::Warning,
         QMessageBox::Yes,
         IDYES},
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.type);
        int result = 0;
        // The first lambda blocks inside MessageBox; the second gets the modal window and must
        // click a button, or MessageBox would not return; the test expects `shown` to be true for
        // every case.
        const bool shown = WithNextModal(
            [&] { result = MessageBox(nullptr, "Line one\r\nLine two", "Warning", c.type); },
            [&](QWidget& window) {
                auto* box = qobject_cast<QMessageBox*>(&window);
                ASSERT_NE(box, nullptr);
                EXPECT_EQ(box->windowTitle(), QStringLiteral("Warning"));
                // The message's "\r\n" must reach the box as a single "\n".
                EXPECT_EQ(box->text(), QStringLiteral("Line one\nLine two"));
                EXPECT_EQ(box->icon(), c.icon);
                // Only the last case has MB_TOPMOST, so only that box may carry the stay-on-top
                // hint.
                EXPECT_EQ(box->windowFlags().testFlag(Qt::WindowStaysOnTopHint),
                          (c.type & MB_TOPMOST) != 0);
                std::vector<QMessageBox::StandardButton> buttons;
                for (QAbstractButton* button : box->buttons()) {
                    buttons.push_back(box->standardButton(button));
                }
                // Both lists are sorted, so any button order the style picks passes; the order in
                // `c.buttons` matters only for its front, the expected default.
                std::sort(buttons.begin(), buttons.end());
                std::vector<QMessageBox::StandardButton> expected = c.buttons;
                std::sort(expected.begin(), expected.end());
                EXPECT_EQ(buttons, expected);
                EXPECT_EQ(box->defaultButton(), box->button(c.buttons.front()));
                // The click closes the box, which lets MessageBox return into `result`.
                box->button(c.press)->click();
            });
        EXPECT_TRUE(shown);
        EXPECT_EQ(result, c.result);
    }
}

// As on Windows: buttons with their text alone, the text on one line up to five eighths of the
// screen's width, wrapped beyond.
TEST(QtMessageBoxTest, PlainButtonsAndTheTextOnOneLineUpToTheWidthWindowsAllows) {
    // A realistic one-line question, then five 40-character words joined by spaces (5 × 40 + 4 =
    // 204 characters).
    const std::string question =
        "Read access attempt by process EXPLORER.EXE on C:\\DATA\\A.TXT. Continue ?";
    const std::string longText(40, 'x');
    for (const std::string& text :
         {question, longText + ' ' + longText + ' ' + longText + ' ' + longText + ' ' + longText}) {
        WithNextModal([&] { MessageBox(nullptr, text, "Halvask", MB_YESNO | MB_ICONQUESTION); },
                      [&](QWidget& window) {
                          auto* box = qobject_cast<QMessageBox*>(&window);
                          ASSERT_NE(box, nullptr);
                          // The box uses the application font, and the buttons show their mnemonic
                          // text with no icons.
                          EXPECT_EQ(box->font(), QApplication::font());
                          EXPECT_EQ(box->button(QMessageBox::Yes)->text(), QStringLiteral("&Yes"));
                          EXPECT_TRUE(box->button(QMessageBox::Yes)->icon().isNull());
                          EXPECT_TRUE(box->button(QMessageBox::No)->icon().isNull());
                          // QMessageBox gives its text label the object name qt_msgbox_label.
                          auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
                          ASSERT_NE(label, nullptr);
                          const QFontMetrics metrics(label->font());
                          // For a 1920-pixel-wide screen the limit is 1920 × 5 / 8 = 1200 pixels.
                          const int limit = box->screen()->geometry().width() * 5 / 8;
                          const int width = metrics.horizontalAdvance(label->text());
                          // Text that fits must sit on one line at full width; wider text must
                          // keep the label within the limit (one pixel of slack) and spread over
                          // two lines or more.
                          if (width <= limit) {
                              EXPECT_LT(label->height(), 2 * metrics.lineSpacing());
                              EXPECT_GE(label->width(), width);
                          } else {
                              EXPECT_LE(label->width(), limit + 1);
                              EXPECT_GE(label->height(), 2 * metrics.lineSpacing());
                          }
                          box->button(QMessageBox::Yes)->click();
                      });
    }
}

// Escape picks Cancel in an OK/Cancel box; a Yes/No box has no cancel button, so Escape and
// close() must both leave it open.
TEST(QtMessageBoxTest, EscapeCancelsButCannotAnswerAYesNoBox) {
    int result = 0;
    WithNextModal([&] { result = MessageBox(nullptr, "Sure?", "Question", MB_OKCANCEL); },
                  [](QWidget& box) { QTest::keyClick(&box, Qt::Key_Escape); });
    EXPECT_EQ(result, IDCANCEL);

    bool stayed = false;
    WithNextModal([&] { result = MessageBox(nullptr, "Sure?", "Question", MB_YESNO); },
                  [&](QWidget& window) {
                      QTest::keyClick(&window, Qt::Key_Escape);
                      window.close();
                      // Read before Yes is clicked, since the click closes the box.
                      stayed = window.isVisible();
                      qobject_cast<QMessageBox*>(&window)->button(QMessageBox::Yes)->click();
                  });
    EXPECT_TRUE(stayed);
    EXPECT_EQ(result, IDYES);
}

}  // namespace
}  // namespace ui::qttest
