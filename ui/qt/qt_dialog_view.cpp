/*
 * Builds and drives the Qt window of one dialog. The constructor makes a widget for each control
 * the factory supports and indexes it both by model and by widget. An application-wide event
 * filter then picks out this window's events: dialog-manager keys, the close box, focus and mouse
 * go to the dialog's User* calls, and the rest go to the control under the target. Because the
 * dialog can end inside an event being routed, Retire and the context checks keep anything from
 * being touched afterwards.
 */
#include "ui/qt/qt_dialog_view.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>

#include "ui/qt/qt_control_factory.h"
#include "ui/qt/qt_dialog_font.h"
#include "ui/qt/qt_pixmap.h"
#include "ui/qt/qt_text.h"

namespace ui::qtbackend {
namespace {

// Owned dialogs are Qt::Dialog windows of their parent, and others are top-level windows. With
// CustomizeWindowHint only the hints added here show: always a title, a close button only with a
// system menu, and never a maximize button.
Qt::WindowFlags Flags(const DialogTemplate& tmpl, bool owned) {
    Qt::WindowFlags flags = owned ? Qt::Dialog : Qt::Window;
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (tmpl.systemMenu) {
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    }
    if (tmpl.minimizeBox) {
        flags |= Qt::WindowMinimizeButtonHint;
    }
    return flags;
}

// The letter of an Alt+letter press, or 0.
char MnemonicLetter(const QKeyEvent& key) {
    // The keypad flag is ignored, but any other extra modifier, such as Shift, means no mnemonic.
    // Alt+F gives 'f' and Alt+7 gives '7'.
    const Qt::KeyboardModifiers mods = key.modifiers() & ~Qt::KeypadModifier;
    if (mods != Qt::AltModifier) {
        return 0;
    }
    const int code = key.key();
    if (code >= Qt::Key_A && code <= Qt::Key_Z) {
        return static_cast<char>('a' + (code - Qt::Key_A));
    }
    if (code >= Qt::Key_0 && code <= Qt::Key_9) {
        return static_cast<char>('0' + (code - Qt::Key_0));
    }
    return 0;
}

}  // namespace

DialogView::DialogView(Dialog& dialog, QWidget* parentWindow)
    : dialog_(dialog), window_(new QWidget(parentWindow)), context_(new QObject(this)) {
    const DialogTemplate& tmpl = dialog.Template();
    window_->setWindowFlags(Flags(tmpl, parentWindow != nullptr));
    window_->setFont(DialogFont());
    window_->setFixedSize(DluToPixelsX(tmpl.cx), DluToPixelsY(tmpl.cy));
    window_->setMouseTracking(true);
    // The name is "dialog-" plus the template id, and each control's widget takes its template
    // name, so widgets can be found by name.
    window_->setObjectName(QString::fromLatin1("dialog-%1").arg(tmpl.id));
    // The dialog manager refuses input to the windows behind a modal dialog; Qt blocks it too,
    // so that nothing shows input the dialog never took.
    if (dialog.IsModal()) {
        window_->setWindowModality(Qt::ApplicationModal);
    }
    // Template order is creation order, which is Qt's tab order too.
    for (Control* control : dialog.Controls()) {
        std::unique_ptr<QtControl> view = MakeQtControl(*control, *window_, *context_);
        // Controls the factory makes no view for appear in neither map, so ControlOf and
        // ControlWithId return null for them.
        if (!view) {
            continue;
        }
        view->Widget()->setObjectName(QString::fromStdString(control->Template().name));
        // The view is entered in both maps before ownership moves into controls_. Those raw
        // pointers stay valid only while controls_ holds the views.
        view->Build();
        byModel_[control] = view.get();
        byWidget_[view->Widget()] = view.get();
        controls_.push_back(std::move(view));
    }
    ShowCaption();
    // The filter sits on the whole application and sees every window's events; eventFilter drops
    // those not in this one.
    qApp->installEventFilter(this);
}

DialogView::~DialogView() {
    // The control views go while the window that parents their widgets still exists. window_ is a
    // QPointer, so if Qt already deleted the window this deletes null.
    controls_.clear();
    delete window_.data();
}

QtControl* DialogView::ControlOf(const Control& control) const {
    const auto found = byModel_.find(&control);
    return found != byModel_.end() ? found->second : nullptr;
}

QtControl* DialogView::ControlWithId(int id) const {
    for (const auto& control : controls_) {
        if (control->Model().Id() == id) {
            return control.get();
        }
    }
    return nullptr;
}

void DialogView::Show(bool show) {
    if (!show) {
        window_->hide();
        return;
    }
    Flush();
    // Centred only on the first show, so a window the user moved stays put when hidden and shown
    // again.
    if (!placed_) {
        placed_ = true;
        const QWidget* owner = window_->parentWidget();
        const QRect area =
            owner != nullptr ? owner->frameGeometry() : window_->screen()->availableGeometry();
        QRect frame(QPoint(0, 0), window_->size());
        frame.moveCenter(area.center());
        window_->move(frame.topLeft());
    }
    window_->show();
    if (QGuiApplication::platformName() != QStringLiteral("offscreen")) {
        window_->raise();
    }
    window_->activateWindow();
    // Read after show, once the window has its place on screen, then the model's focus is shown.
    TellScreenOrigin();
    ShowFocus();
}

void DialogView::ShowCaption() {
    window_->setWindowTitle(ToQString(dialog_.GetWindowText()));
    // An icon set on the dialog wins. Zero means none was set, and the template's icon is used.
    const int icon = dialog_.GetIcon() != 0 ? dialog_.GetIcon() : dialog_.Template().iconId;
    window_->setWindowIcon(IconResource(icon));
}

void DialogView::ShowFocus() {
    if (QtControl* focused = ControlWithId(dialog_.GetFocusId())) {
        focused->Update(Change::Focus);
    }
}

void DialogView::Flush() {
    for (const auto& control : controls_) {
        control->Flush();
    }
}

void DialogView::ShowFocusChange() {
    for (const auto& control : controls_) {
        control->Update(Change::Focus);
    }
}

void DialogView::Retire() {
    // The filter goes first so no further event reaches the dialog. Deleting the context ends the
    // controls' signal connections and makes eventFilter refuse everything through its null check.
    qApp->removeEventFilter(this);
    delete context_;
    context_ = nullptr;
    if (window_) {
        window_->hide();
    }
    // The view itself is freed later, when the backend delivers deferred deletes, not inside the
    // handler that ended the dialog.
    deleteLater();
}

void DialogView::TellScreenOrigin() {
    const QPoint origin = window_->mapToGlobal(QPoint(0, 0));
    dialog_.SetScreenOrigin({origin.x(), origin.y()});
}

QtControl* DialogView::ControlUnder(QObject* target) const {
    // Walks from the target up through its parents and stops at the window, so an inner child of a
    // control's widget still finds that control. The window and widgets of no control give null.
    for (QObject* object = target; object != nullptr && object != window_;
         object = object->parent()) {
        if (auto* widget = qobject_cast<QWidget*>(object)) {
            const auto found = byWidget_.find(widget);
            if (found != byWidget_.end()) {
                return found->second;
            }
        }
    }
    return nullptr;
}

bool DialogView::eventFilter(QObject* target, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(target);
    // Passes through untouched any event for other windows, for non-widget objects, or after
    // Retire.
    if (context_ == nullptr || widget == nullptr || !window_ || widget->window() != window_) {
        return false;
    }
    // Any input may end the dialog and retire this view; nothing of it is touched afterwards.
    QPointer<QObject> alive(context_);
    const bool eaten = Route(target, event);
    // If routing retired the view, the event is eaten so Qt does not deliver it any further.
    return eaten || !alive;
}

bool DialogView::Route(QObject* target, QEvent* event) {
    auto* widget = static_cast<QWidget*>(target);
    switch (event->type()) {
        case QEvent::Close:
            // The close box is refused here; the dialog decides through UserCloseBox whether the
            // window goes.
            if (widget == window_) {
                event->ignore();
                dialog_.UserCloseBox();
                return true;
            }
            return false;
        case QEvent::ShortcutOverride:
            // Alt+letter belongs to the dialog manager, not to Qt's mnemonic shortcuts: taken
            // here, it comes back as a plain key press.
            if (MnemonicLetter(*static_cast<QKeyEvent*>(event)) != 0) {
                event->accept();
                return true;
            }
            return false;
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            if (RouteKey(*static_cast<QKeyEvent*>(event))) {
                return true;
            }
            break;
        case QEvent::ContextMenu:
            if (widget == window_ && dialog_.Template().systemMenu) {
                ShowSystemMenu(static_cast<QContextMenuEvent*>(event)->globalPos());
                return true;
            }
            break;
        case QEvent::FocusIn:
            if (QtControl* control = ControlUnder(target)) {
                const int id = control->Model().Id();
                // Told only when the model's focus differs, so focus the model moved itself does
                // not come back as user input.
                if (dialog_.GetFocusId() != id) {
                    dialog_.UserSetFocus(id);
                }
            }
            return false;
        case QEvent::Move:
        case QEvent::Show:
            if (widget == window_) {
                TellScreenOrigin();
            }
            return false;
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease: {
            // The dialog may end while handling the mouse; then the event is eaten and no control
            // sees it.
            QPointer<QObject> alive(context_);
            RouteMouse(widget, event);
            if (!alive) {
                return true;
            }
            break;
        }
        default:
            break;
    }
    QtControl* control = ControlUnder(target);
    // Anything not eaten above goes to the control whose widget holds the target, and its Input
    // decides whether the event is eaten.
    return control != nullptr && control->Input(target, event);
}

bool DialogView::RouteKey(const QKeyEvent& key) {
    const bool press = key.type() == QEvent::KeyPress;
    const int code = key.key();
    const Control* focused =
        dialog_.HasItem(dialog_.GetFocusId()) ? &dialog_.Item(dialog_.GetFocusId()) : nullptr;
    const bool inEdit = focused != nullptr && focused->Kind() == ControlKind::Edit;
    // Lists and drop-down lists take their arrows (and Page Up, Home, ...) themselves and pass
    // the choice to the dialog as the framework's rules do.
    const bool keepsArrows =
        inEdit || (focused != nullptr && (focused->Kind() == ControlKind::ListView ||
                                          focused->Kind() == ControlKind::ComboBox));
    const bool onButton = focused != nullptr && (focused->Kind() == ControlKind::PushButton ||
                                                 focused->Kind() == ControlKind::CheckBox ||
                                                 focused->Kind() == ControlKind::RadioButton);
    if (const char letter = MnemonicLetter(key); letter != 0) {
        if (press) {
            dialog_.UserMnemonic(letter);
        }
        // Both the press and the release are eaten, but only the press reaches the dialog. The
        // same holds for every key handled below.
        return true;
    }
    // Ctrl, Alt and Meta combinations stay with Qt, while Shift alone does not stop routing.
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
        return false;
    }
    Key dialogKey = Key::Tab;
    switch (code) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (press) {
                dialog_.UserEnter();
            }
            return true;
        case Qt::Key_Escape:
            if (press) {
                dialog_.UserEscape();
            }
            return true;
        case Qt::Key_Tab:
            // Shift+Tab may arrive as Tab with Shift or as Backtab, and both become ShiftTab.
            dialogKey = (key.modifiers() & Qt::ShiftModifier) ? Key::ShiftTab : Key::Tab;
            break;
        case Qt::Key_Backtab:
            dialogKey = Key::ShiftTab;
            break;
        case Qt::Key_Space:
            // Pressing a button is the dialog manager's; elsewhere the control's own.
            if (!onButton) {
                return false;
            }
            dialogKey = Key::Space;
            break;
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
            if (keepsArrows) {
                return false;
            }
            dialogKey = code == Qt::Key_Left    ? Key::Left
                        : code == Qt::Key_Right ? Key::Right
                        : code == Qt::Key_Up    ? Key::Up
                                                : Key::Down;
            break;
        default:
            return false;
    }
    if (press) {
        dialog_.UserKey(dialogKey);
    }
    return true;
}

void DialogView::ShowSystemMenu(QPoint at) {
    // The window manager's menu cannot take the program's items, so the dialog's own client
    // area offers them, after Close.
    QMenu menu(window_);
    // Close carries SC_CLOSE, like the program's own items carry their ids, so one UserSysCommand
    // call serves every choice.
    menu.addAction(QStringLiteral("Close"))->setData(SC_CLOSE);
    for (const auto& [id, text] : dialog_.SystemMenuItems()) {
        if (text.empty()) {
            menu.addSeparator();
        } else {
            menu.addAction(LabelText(text))->setData(id);
        }
    }
    // exec blocks until the menu closes and gives null when it is dismissed without a choice.
    const QAction* chosen = menu.exec(at);
    if (chosen != nullptr) {
        dialog_.UserSysCommand(chosen->data().toUInt());
    }
}

bool DialogView::RouteMouse(QWidget* target, QEvent* event) {
    // Mouse messages reach the dialog over its own client area, and from anywhere while it
    // holds the capture (during a row drag).
    if (target != window_ && !dialog_.HasCapture()) {
        return false;
    }
    auto* mouse = static_cast<QMouseEvent*>(event);
    const RoutedMouse seen{static_cast<int>(event->type()), mouse->timestamp(),
                           mouse->globalPosition()};
    // Qt offers an event the child did not accept to its parents, and the filter sees each offer.
    // The same type, timestamp and global position marks an offer already routed, so it is
    // dropped.
    if (seen.type == lastMouse_.type && seen.timestamp == lastMouse_.timestamp &&
        seen.global == lastMouse_.global) {
        return false;
    }
    lastMouse_ = seen;
    const QPoint at = target->mapTo(window_, mouse->position().toPoint());
    const Point client{at.x(), at.y()};
    if (event->type() == QEvent::MouseMove) {
        return dialog_.UserMouseMove(client);
    }
    if (mouse->button() == Qt::LeftButton) {
        return dialog_.UserLButtonUp(client);
    }
    return false;
}

}  // namespace ui::qtbackend
