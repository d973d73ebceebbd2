/*
 * Implements the backend with Qt. It sets up the application, pumps events until a modal dialog
 * ends, shows the common dialogs and message boxes over the owner's window, and keeps the image
 * that follows a row drag. Each event-pumping path ends by delivering pending deferred deletes, so
 * views retired with deleteLater go away even outside Qt's own loop.
 */
#include "ui/qt/qt_backend.h"

#include <QAbstractEventDispatcher>
#include <QEventLoop>
#include <QStyleFactory>

#include "ui/dialog.h"
#include "ui/qt/qt_dialog_font.h"
#include "ui/qt/qt_drag_image.h"
#include "ui/qt/qt_folder_browser.h"
#include "ui/qt/qt_message_box.h"
#include "ui/qt/qt_open_file_dialog.h"
#include "ui/qt/qt_window.h"

namespace ui::qtbackend {
namespace {

// Null for a missing owner or one without a Qt window, and then the common dialogs open without a
// parent.
QWidget* OwnerWidget(const Dialog* owner) {
    const QtWindow* window = owner != nullptr ? QtWindowOf(*owner) : nullptr;
    return window != nullptr ? window->Widget() : nullptr;
}

// Windows of dialogs that ended are deleted once Qt is back in its loop; do it now.
void DeleteRetiredWindows() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

QtBackend::QtBackend(int& argc, char** argv) {
    // An application made elsewhere is reused and left to its creator. Only one made here is owned
    // and destroyed with the backend.
    if (QApplication::instance() == nullptr) {
        ownApplication_ = std::make_unique<QApplication>(argc, argv);
    }
    // Dialogs end when the program ends them, not when their last window closes.
    QApplication::setQuitOnLastWindowClosed(false);
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) {
        QApplication::setStyle(fusion);
    }
    // One face for every window the programs show: dialogs, message boxes, the common dialogs
    // and menus, as Windows draws them all in its dialog font.
    QApplication::setFont(DialogFont());
}

QtBackend::~QtBackend() {
    // The drag window goes first, then anything retired but not yet deleted.
    drag_.reset();
    DeleteRetiredWindows();
}

std::unique_ptr<BackendWindow> QtBackend::CreateWindow(Dialog& dialog) {
    return std::make_unique<QtWindow>(dialog);
}

void QtBackend::RunModalLoop(Dialog& dialog) {
    while (!dialog.IsEnded()) {
        // Blocks until events arrive, so the loop does not spin. The dialog's ended state is
        // checked after each batch.
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        DeleteRetiredWindows();
    }
}

bool QtBackend::PumpOneMessage() {
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    // False when there is no dispatcher or nothing was waiting to be processed.
    const bool dispatched =
        dispatcher != nullptr && dispatcher->processEvents(QEventLoop::AllEvents);
    DeleteRetiredWindows();
    return dispatched;
}

int QtBackend::MessageBox(Dialog* owner, const std::string& text, const std::string& caption,
                          unsigned type) {
    return ShowMessageBox(OwnerWidget(owner), text, caption, type);
}

bool QtBackend::GetOpenFileName(Dialog* owner, OpenFileRequest& request) {
    QtOpenFileDialog dialog(request, OwnerWidget(owner));
    // Only an accepted dialog writes back into the request. On cancel, the path and filter index
    // keep their old values.
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    request.path = dialog.Path();
    request.filterIndex = dialog.FilterIndex();
    return true;
}

bool QtBackend::BrowseForFolder(Dialog* owner, BrowseFolderRequest& request) {
    QtFolderBrowser browser(request, OwnerWidget(owner));
    // An empty path counts as a cancel and leaves the request unchanged.
    if (browser.exec() != QDialog::Accepted || browser.Path().empty()) {
        return false;
    }
    request.path = browser.Path();
    return true;
}

void QtBackend::Beep() {
    QApplication::beep();
}

void QtBackend::DragBegin(const ImageList& image, int index, Point hotspot) {
    // Replaces any drag image already there. DragMove and DragShow do nothing before this runs or
    // after DragEnd.
    drag_ = std::make_unique<QtDragImage>(image, index, hotspot);
}

void QtBackend::DragMove(Point screen) {
    if (drag_) {
        drag_->Move(screen);
    }
}

void QtBackend::DragShow(bool show) {
    if (drag_) {
        drag_->Show(show);
    }
}

void QtBackend::DragEnd() {
    drag_.reset();
}

}  // namespace ui::qtbackend
