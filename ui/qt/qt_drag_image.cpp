/*
 * Shows the picture of a dragged row in a parentless tool-tip window that ignores input and is
 * shown without activation. Move keeps the hotspot under the pointer, and Show toggles visibility.
 */
#include "ui/qt/qt_drag_image.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>
#include <algorithm>

#include "ui/qt/qt_pixmap.h"
#include "ui/qt/qt_text.h"

namespace ui::qtbackend {
namespace {

// The row as the list control draws its drag image: the icon, then the label in the dialog
// font, on the list's own ground. Opaque: without a compositing window manager a transparent
// window shows black where nothing is drawn.
QPixmap DragPicture(const ImageList& images, int index) {
    const QPixmap icon = ToPixmap(images.GetImage(index));
    const QString label = ToQString(images.GetLabel(index));
    const QFont font = QApplication::font();
    const QFontMetrics metrics(font);
    constexpr int kGap = 2;
    // Two pixels go on each side of the label, none when it is empty. A 16x16 icon, a label 40
    // pixels wide and a font 13 pixels high give a 60x16 picture.
    const int textWidth = label.isEmpty() ? 0 : kGap + metrics.horizontalAdvance(label) + kGap;
    // The icon column is at least 16 pixels wide, even for a smaller or empty icon.
    const QSize size(std::max(icon.width(), 16) + textWidth,
                     std::max(icon.height(), metrics.height()));
    QPixmap picture(size);
    const QPalette palette = QApplication::palette();
    picture.fill(palette.color(QPalette::Base));
    QPainter painter(&picture);
    painter.drawPixmap(0, (size.height() - icon.height()) / 2, icon);
    if (!label.isEmpty()) {
        painter.setFont(font);
        painter.setPen(palette.color(QPalette::Text));
        painter.drawText(QRect(std::max(icon.width(), 16) + kGap, 0, textWidth, size.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, label);
    }
    return picture;
}

}  // namespace

QtDragImage::QtDragImage(const ImageList& images, int index, Point hotspot)
    : label_(std::make_unique<QLabel>(nullptr, Qt::ToolTip | Qt::FramelessWindowHint |
                                                   Qt::WindowStaysOnTopHint |
                                                   Qt::WindowTransparentForInput)),
      hotspot_(hotspot.x, hotspot.y) {
    label_->setObjectName(QStringLiteral("drag-image"));
    label_->setAttribute(Qt::WA_TransparentForMouseEvents);
    label_->setAttribute(Qt::WA_ShowWithoutActivating);
    // An index outside the list leaves the label without a picture, so nothing is seen when it is
    // shown.
    if (index >= 0 && index < images.GetImageCount()) {
        const QPixmap picture = DragPicture(images, index);
        label_->setPixmap(picture);
        label_->resize(picture.size());
    }
}

void QtDragImage::Move(Point screen) {
    // The window's top-left is the pointer minus the hotspot: a pointer at (100, 50) with hotspot
    // (8, 8) puts it at (92, 42).
    label_->move(QPoint(screen.x, screen.y) - hotspot_);
}

void QtDragImage::Show(bool show) {
    // Repeated calls with the same state do nothing.
    if (show == shown_) {
        return;
    }
    shown_ = show;
    label_->setVisible(show);
}

}  // namespace ui::qtbackend
