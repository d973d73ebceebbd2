/*
 * Implements the Backend interface with Win32 calls: each dialog gets a Win32Window owned by its
 * parent's window, and both the modal loop and the single-message pump pass every message through
 * Dispatch. Dispatch lets the top-level dialog's PreTranslate take keys and mouse input before the
 * usual translation and dispatch. Message boxes, the open-file dialog and the shell folder browser
 * wrap the ANSI calls and write into the request only on success. At most one drag image lives in
 * drag_: DragBegin ends any earlier drag, the first DragMove locks the desktop, and DragEnd, also
 * run by the destructor, unlocks it and destroys the image list.
 */
#include "ui/win32/win32_backend.h"

#include <vector>

#include "ui/dialog.h"
#include "ui/image_list.h"
#include "ui/win32/open_file_filter.h"
#include "ui/win32/win32_pictures.h"
#include "ui/win32/win32_window.h"

namespace ui::win32 {
namespace {

// The size of the open-file structure the programs ask for when they give the old one's.
constexpr unsigned kOldOpenFileNameSize = 76;

}  // namespace

Win32Backend::Win32Backend() {
    // The list-view, progress and standard control classes are registered here, so that dialog
    // templates naming them can be created afterwards.
    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof controls;
    controls.dwICC = ICC_LISTVIEW_CLASSES | ICC_PROGRESS_CLASS | ICC_STANDARD_CLASSES;
    InitCommonControlsEx(&controls);
    // The shell's folder browser needs COM on the thread.
    comInitialized_ = SUCCEEDED(CoInitialize(nullptr));
}

Win32Backend::~Win32Backend() {
    DragEnd();
    // SUCCEEDED also covers S_FALSE (COM already initialised on this thread), which still needs
    // its matching CoUninitialize; a failed call has nothing to undo.
    if (comInitialized_) {
        CoUninitialize();
    }
}

HWND Win32Backend::WindowOf(const Dialog* dialog) {
    // A null dialog, or a dialog whose window is not a Win32Window, gives a null HWND, which the
    // Windows calls below take as "no owner".
    const auto* window =
        dialog != nullptr ? dynamic_cast<const Win32Window*>(dialog->Window()) : nullptr;
    return window != nullptr ? window->Handle() : nullptr;
}

std::unique_ptr<BackendWindow> Win32Backend::CreateWindow(Dialog& dialog) {
    // The parent dialog's window becomes the owner, so the new dialog stays above it and is
    // centred over it on first show.
    auto window = std::make_unique<Win32Window>(dialog, WindowOf(dialog.Parent()));
    // A failed CreateDialogIndirectParam gives no window at all, rather than a window without a
    // handle.
    if (!window->Created()) {
        return nullptr;
    }
    return window;
}

void Win32Backend::Dispatch(MSG& message) {
    // Messages for child controls are mapped to their top-level dialog, the window that carries
    // the Win32Window property; windows that are not ours (message boxes, common dialogs) give
    // null and take the usual path.
    HWND root = message.hwnd != nullptr ? GetAncestor(message.hwnd, GA_ROOT) : nullptr;
    Win32Window* window = Win32Window::FromHandle(root);
    // The dialog manager's keys are the dialog's (IsDialogMessage is never asked).
    if (window != nullptr && window->PreTranslate(message)) {
        return;
    }
    TranslateMessage(&message);
    DispatchMessageA(&message);
}

void Win32Backend::RunModalLoop(Dialog& dialog) {
    // The loop ends once the model reports the dialog ended, which any dispatched message may
    // cause.
    while (!dialog.IsEnded()) {
        MSG message{};
        const BOOL got = GetMessageA(&message, nullptr, 0, 0);
        // Zero is WM_QUIT and -1 is a GetMessage error; both end the dialog with IDCANCEL, but
        // only WM_QUIT is posted again.
        if (got == 0 || got == -1) {
            // WM_QUIT ends every loop; the outer ones see it again.
            if (got == 0) {
                PostQuitMessage(static_cast<int>(message.wParam));
            }
            dialog.EndDialog(IDCANCEL);
            return;
        }
        Dispatch(message);
    }
}

// Returns true only when a message was dispatched, so a loop on it drains the queue and stops at
// WM_QUIT, which is posted again for the enclosing message loop.
bool Win32Backend::PumpOneMessage() {
    MSG message{};
    if (!PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        return false;
    }
    if (message.message == WM_QUIT) {
        PostQuitMessage(static_cast<int>(message.wParam));
        return false;
    }
    Dispatch(message);
    return true;
}

int Win32Backend::MessageBox(Dialog* owner, const std::string& text, const std::string& caption,
                             unsigned type) {
    return MessageBoxA(WindowOf(owner), text.c_str(), caption.c_str(), type);
}

bool Win32Backend::GetOpenFileName(Dialog* owner, OpenFileRequest& request) {
    const std::string filter = WindowsFilter(request.filter);
    // The buffer holds MAX_PATH bytes with the last one kept as the terminator; a 300-character
    // starting path keeps only its first 259 characters.
    std::vector<char> file(MAX_PATH, '\0');
    request.path.copy(file.data(), file.size() - 1);
    OPENFILENAMEA open{};
    // A request giving the old 76-byte structure size gets the older structure layout, without its
    // trailing fields.
    open.lStructSize = request.structSize == kOldOpenFileNameSize ? OPENFILENAME_SIZE_VERSION_400A
                                                                  : sizeof(OPENFILENAMEA);
    open.hwndOwner = WindowOf(owner);
    // A converted filter of one character or less holds no name and pattern pair, so the dialog
    // gets no filter at all.
    open.lpstrFilter = filter.size() > 1 ? filter.c_str() : nullptr;
    open.nFilterIndex = static_cast<DWORD>(request.filterIndex);
    open.lpstrFile = file.data();
    open.nMaxFile = static_cast<DWORD>(file.size());
    open.lpstrInitialDir = request.initialDir.empty() ? nullptr : request.initialDir.c_str();
    open.lpstrTitle = request.title.empty() ? nullptr : request.title.c_str();
    open.Flags = request.flags;
    // On cancel or error the request keeps its path and filter index as they were.
    if (!GetOpenFileNameA(&open)) {
        return false;
    }
    // Only the text up to the first NUL is taken from the buffer.
    request.path = file.data();
    // The filter the user last chose comes back, as Windows numbers it from 1.
    request.filterIndex = static_cast<int>(open.nFilterIndex);
    return true;
}

bool Win32Backend::BrowseForFolder(Dialog* owner, BrowseFolderRequest& request) {
    HWND ownerWindow = WindowOf(owner);
    LPITEMIDLIST root = nullptr;
    // An unknown folder id leaves the root null, and the browser then starts at the desktop.
    if (FAILED(SHGetSpecialFolderLocation(ownerWindow, request.rootCsidl, &root))) {
        root = nullptr;
    }
    std::vector<char> display(MAX_PATH, '\0');
    BROWSEINFOA browse{};
    browse.hwndOwner = ownerWindow;
    browse.pidlRoot = root;
    browse.pszDisplayName = display.data();
    browse.lpszTitle = request.title.c_str();
    browse.ulFlags = request.flags;
    LPITEMIDLIST chosen = SHBrowseForFolderA(&browse);
    bool found = false;
    if (chosen != nullptr) {
        std::vector<char> path(MAX_PATH, '\0');
        // A chosen folder with no file-system path (a virtual folder) gives no path or an empty
        // one, and counts as not found.
        if (SHGetPathFromIDListA(chosen, path.data()) && path[0] != '\0') {
            request.path = path.data();
            found = true;
        }
        // Both item lists come from the shell's allocator and are freed whether or not a path was
        // found.
        CoTaskMemFree(chosen);
    }
    if (root != nullptr) {
        CoTaskMemFree(root);
    }
    return found;
}

void Win32Backend::Beep() {
    MessageBeep(MB_OK);
}

void Win32Backend::DragBegin(const ImageList& image, int index, Point hotspot) {
    // Only one drag exists at a time: a new one first ends the previous drag and releases its
    // desktop lock.
    DragEnd();
    drag_ = CreateImageListFrom(image, index);
    if (drag_ != nullptr) {
        // The one-picture image list holds the drag image at index 0.
        ImageList_BeginDrag(drag_, 0, hotspot.x, hotspot.y);
    }
}

void Win32Backend::DragMove(Point screen) {
    if (drag_ == nullptr) {
        return;
    }
    // Locked to the desktop, whose coordinates are the screen's.
    if (!dragEntered_) {
        // If DragEnter fails, dragEntered_ stays false and the next move tries to enter again
        // instead of moving.
        dragEntered_ = ImageList_DragEnter(GetDesktopWindow(), screen.x, screen.y) != FALSE;
    } else {
        ImageList_DragMove(screen.x, screen.y);
    }
}

void Win32Backend::DragShow(bool show) {
    if (drag_ != nullptr) {
        // Shows or hides the drag image without taking the window lock.
        ImageList_DragShowNolock(show ? TRUE : FALSE);
    }
}

void Win32Backend::DragEnd() {
    if (drag_ == nullptr) {
        return;
    }
    // The desktop lock is released only when DragEnter had taken it.
    if (dragEntered_) {
        ImageList_DragLeave(GetDesktopWindow());
        dragEntered_ = false;
    }
    ImageList_EndDrag();
    ImageList_Destroy(drag_);
    drag_ = nullptr;
}

}  // namespace ui::win32
