/*
 * Shows the text in one Qt editor window, reading its bytes as Latin-1, in a fixed font and
 * without wrapping. With a screenshot path the event loop is never entered: events are processed
 * once, then the window is grabbed and saved, and the exit code is 0 only if saving worked.
 */
#include "sim/stand_ins/notepad_window.h"

#include <QApplication>
#include <QFontDatabase>
#include <QPixmap>
#include <QPlainTextEdit>

namespace standin {

int RunNotepadWindow(int argc, char** argv, const std::string& title, const std::string& text,
                     const std::string& screenshot) {
    QApplication app(argc, argv);
    QPlainTextEdit window;
    window.setWindowTitle(QString::fromLocal8Bit(title.c_str()));
    window.setPlainText(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
    window.setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    window.setLineWrapMode(QPlainTextEdit::NoWrap);
    window.resize(640, 400);
    window.show();
    if (!screenshot.empty()) {
        QApplication::processEvents();
        return window.grab().save(QString::fromLocal8Bit(screenshot.c_str())) ? 0 : 1;
    }
    return QApplication::exec();
}

}  // namespace standin
