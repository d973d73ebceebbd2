// The Win32 backend: a real dialog window per dialog, the Windows message loop as the modal
// loop, Windows' message boxes, the open-file dialog, the shell's folder browser and the image
// list drag.
#pragma once

#include <memory>

#include "ui/backend.h"

#include "ui/win32/win32_headers.h"

namespace ui::win32 {

class Win32Backend : public Backend {
  public:
    Win32Backend();
    ~Win32Backend() override;
    Win32Backend(const Win32Backend&) = delete;
    Win32Backend& operator=(const Win32Backend&) = delete;

    std::unique_ptr<BackendWindow> CreateWindow(Dialog& dialog) override;
    void RunModalLoop(Dialog& dialog) override;
    bool PumpOneMessage() override;
    int MessageBox(Dialog* owner, const std::string& text, const std::string& caption,
                   unsigned type) override;
    bool GetOpenFileName(Dialog* owner, OpenFileRequest& request) override;
    bool BrowseForFolder(Dialog* owner, BrowseFolderRequest& request) override;
    void Beep() override;

    void DragBegin(const ImageList& image, int index, Point hotspot) override;
    void DragMove(Point screen) override;
    void DragShow(bool show) override;
    void DragEnd() override;

    // The window of a dialog shown by this backend, or null.
    static HWND WindowOf(const Dialog* dialog);

  private:
    void Dispatch(MSG& message);

    bool comInitialized_ = false;
    HIMAGELIST drag_ = nullptr;
    bool dragEntered_ = false;
};

}  // namespace ui::win32
