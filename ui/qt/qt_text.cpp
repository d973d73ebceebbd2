/*
 * Converts texts between the framework's single-byte strings with "\r\n" breaks and Qt strings
 * with "\n" breaks. It also strips or keeps '&' mnemonics for labels and buttons, and clears theme
 * icons from dialog buttons.
 */
#include "ui/qt/qt_text.h"

#include <QAbstractButton>
#include <QIcon>

namespace ui::qtbackend {

QString ToQString(const std::string& text) {
    QString result = QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
    result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return result;
}

std::string FromQString(const QString& text) {
    QString windows = text;
    // CRLF is first folded to LF so that breaks already in Windows form are not doubled: "a\r\nb"
    // and "a\nb" both come out as "a\r\nb".
    windows.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    windows.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    const QByteArray bytes = windows.toLatin1();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

QString LabelText(const std::string& caption) {
    const QString text = ToQString(caption);
    QString result;
    result.reserve(text.size());
    // E.g. "Save && &Quit" gives "Save & Quit"; a trailing lone '&' is dropped.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&') {
            if (i + 1 < text.size() && text[i + 1] == u'&') {
                result += u'&';
                ++i;
            }
            continue;
        }
        result += text[i];
    }
    return result;
}

QString MnemonicText(const std::string& caption) {
    return ToQString(caption);
}

void ShowPlainButton(QAbstractButton* button, const QString& text) {
    if (button == nullptr) {
        return;
    }
    button->setIcon(QIcon());
    button->setText(text);
}

}  // namespace ui::qtbackend
