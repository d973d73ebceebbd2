#include "tests/ui_qt/dialog_window_checks.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdlib>

#include "tests/ui_qt/qt_test_support.h"
#include "ui/qt/qt_group_box.h"
#include "ui/qt/qt_screenshot.h"
#include "ui/qt/qt_text.h"
#include "ui/qt/qt_window.h"

namespace ui::qttest {
namespace {

using ui::qtbackend::LabelText;

// Room a push button's frame takes around its caption.
constexpr int kButtonPadding = 6;

// What the user sees of the caption, and whether it fits the control.
void ExpectCaptionFits(const Control& control, QWidget& widget) {
    const QFontMetrics metrics(widget.font());
    const QString caption = LabelText(control.GetText());
    switch (control.Kind()) {
        case ControlKind::PushButton:
            EXPECT_LE(metrics.horizontalAdvance(caption) + kButtonPadding, widget.width());
            break;
        case ControlKind::CheckBox:
        case ControlKind::RadioButton:
            EXPECT_LE(widget.sizeHint().width(), widget.width());
            EXPECT_LE(metrics.height(), widget.height());
            break;
        case ControlKind::Static: {
            auto& label = static_cast<QLabel&>(widget);
            EXPECT_LE(label.heightForWidth(label.width()), label.height());
            break;
        }
        case ControlKind::GroupBox: {
            // The caption may wrap, but it stays inside the frame.
            const QRect text = ui::qtbackend::QtGroupBox::CaptionRect(widget, caption);
            EXPECT_TRUE(widget.rect().contains(text));
            break;
        }
        default:
            break;
    }
}

QString ShownCaption(QWidget& widget) {
    if (auto* button = qobject_cast<QAbstractButton*>(&widget)) {
        return button->text();
    }
    if (auto* label = qobject_cast<QLabel*>(&widget)) {
        return label->text();
    }
    return widget.accessibleName();
}

}  // namespace

QWidget* WidgetOfControl(const Dialog& dialog, const Control& control) {
    return ui::qtbackend::QtWindowOf(dialog)->ControlWidget(control);
}

// Every control of the template is a widget at its place with the model's state, and its
// caption fits.
void ExpectWindowShowsTemplate(const Dialog& dialog) {
    QWidget* window = WindowOf(dialog);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle().toStdString(), dialog.GetWindowText());
    EXPECT_EQ(window->size(),
              QSize(DluToPixelsX(dialog.Template().cx), DluToPixelsY(dialog.Template().cy)));
    const std::vector<Control*> controls = dialog.Controls();
    ASSERT_EQ(controls.size(), dialog.Template().controls.size());
    for (const Control* control : controls) {
        SCOPED_TRACE(control->Template().name + " \"" + control->GetText() + "\"");
        QWidget* widget = WidgetOfControl(dialog, *control);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->isVisible(), control->IsVisible());
        EXPECT_EQ(widget->isEnabled(), control->IsEnabled());
        EXPECT_TRUE(window->rect().contains(widget->geometry()));
        const Rect bounds = control->Bounds();
        EXPECT_EQ(widget->pos(), QPoint(bounds.left, bounds.top));
        const ControlKind kind = control->Kind();
        if (kind == ControlKind::PushButton || kind == ControlKind::CheckBox ||
            kind == ControlKind::RadioButton || kind == ControlKind::Static) {
            EXPECT_EQ(ShownCaption(*widget), kind == ControlKind::Static
                                                 ? LabelText(control->GetText())
                                                 : ui::qtbackend::MnemonicText(control->GetText()));
        }
        if (kind == ControlKind::GroupBox) {
            EXPECT_EQ(ShownCaption(*widget).toStdString(), control->GetText());
        }
        if (control->IsVisible()) {
            ExpectCaptionFits(*control, *widget);
        }
        // Group boxes lie around their controls: nothing visible sticks out of one it starts
        // in, and nothing covers its caption.
        if (kind == ControlKind::GroupBox) {
            const QRect frame = widget->geometry();
            const QRect caption =
                ui::qtbackend::QtGroupBox::CaptionRect(*widget, LabelText(control->GetText()))
                    .translated(frame.topLeft());
            for (const Control* other : controls) {
                QWidget* inner = WidgetOfControl(dialog, *other);
                if (other != control && inner->isVisible() &&
                    frame.contains(inner->geometry().topLeft())) {
                    EXPECT_TRUE(frame.contains(inner->geometry())) << other->Template().name;
                    EXPECT_FALSE(caption.intersects(inner->geometry())) << other->Template().name;
                }
            }
        }
    }
}

// Tab goes from control to control in template order, through the tab stops that take input.
void ExpectTabOrderFollowsTemplate(const Dialog& dialog) {
    std::vector<QWidget*> stops;
    for (const Control* control : dialog.Controls()) {
        if ((control->Template().style & Style::TabStop) != 0 && control->AcceptsInput()) {
            stops.push_back(WidgetOfControl(dialog, *control));
        }
    }
    ASSERT_FALSE(stops.empty());
    std::vector<QWidget*> chain;
    QWidget* widget = stops.front();
    do {
        if (std::find(stops.begin(), stops.end(), widget) != stops.end()) {
            chain.push_back(widget);
        }
        widget = widget->nextInFocusChain();
    } while (widget != stops.front() && chain.size() <= stops.size());
    EXPECT_EQ(chain, stops);
}

// Saves the window's screenshot into the build and compares it with the one committed in
// docs/screenshots/: a drift in the look (another face, another size, a moved control) shows
// here. A few pixels may differ (anti-aliased corners of the frame); more than 0.5% may not.
void SaveScreenshot(Dialog& dialog, const std::string& name) {
    const std::string fresh = ScreenshotFolder() + "/" + name;
    ASSERT_TRUE(ui::qtbackend::SaveScreenshot(dialog, fresh));
    const QImage now(QString::fromStdString(fresh));
    const QString committedPath =
        QString::fromUtf8(HALVERN_SOURCE_DIR "/docs/screenshots/") + QString::fromStdString(name);
    const QImage committed(committedPath);
    ASSERT_FALSE(committed.isNull()) << committedPath.toStdString() << " is missing";
    ASSERT_EQ(now.size(), committed.size())
        << name << ": regenerate docs/screenshots/ from " << fresh << " if the change is meant";
    const QImage a = now.convertToFormat(QImage::Format_ARGB32);
    const QImage b = committed.convertToFormat(QImage::Format_ARGB32);
    long long differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            const int delta =
                std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                          std::abs(qBlue(p) - qBlue(q))});
            differing += delta > 48 ? 1 : 0;
        }
    }
    const long long allowed = static_cast<long long>(a.width()) * a.height() / 200;
    EXPECT_LE(differing, allowed) << name << ": " << differing << " pixels differ from "
                                  << committedPath.toStdString() << "; regenerate it from " << fresh
                                  << " if the change is meant";
}

// Runs `body` once in the dialog's modal loop, after its window has come up.
void InLoop(Dialog& dialog, std::function<void()> body) {
    QTimer::singleShot(0, [&dialog, body = std::move(body)] {
        ASSERT_TRUE(QTest::qWaitForWindowActive(WindowOf(dialog)));
        body();
    });
}

}  // namespace ui::qttest
