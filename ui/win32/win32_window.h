// The Win32 side of one dialog: a real dialog window created from the dialog's template as an
// in-memory dialog template, its controls kept showing the model, and the input on them routed
// into the dialog's User* calls. Windows' own dialog behaviour (Enter, Escape, Tab, the arrows,
// mnemonics, the close box, automatic buttons) never applies: every such input goes to the
// dialog, which decides.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "ui/backend.h"
#include "ui/dialog.h"

#include "ui/win32/win32_headers.h"

namespace ui::win32 {

class Win32ListView;

class Win32Window : public BackendWindow {
  public:
    Win32Window(Dialog& dialog, HWND owner);
    ~Win32Window() override;
    Win32Window(const Win32Window&) = delete;
    Win32Window& operator=(const Win32Window&) = delete;

    bool Created() const { return handle_ != nullptr; }
    HWND Handle() const { return handle_; }
    Dialog& Model() const { return dialog_; }

    void Show(bool show) override;
    void ControlChanged(Control& control, Change what) override;
    void CaptionChanged() override;
    void WindowEnabledChanged() override;

    // Input the message loop sees before Windows handles it (the dialog manager's keys, the
    // mouse over the dialog and while it holds the capture); true when the dialog took it.
    bool PreTranslate(const MSG& message);
    // Shows every change the lists keep for later.
    void Flush();

    // The window of a dialog shown by this backend, from its handle; null for other windows.
    static Win32Window* FromHandle(HWND handle);

  private:
    static INT_PTR CALLBACK DialogProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam);
    bool Message(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    bool RouteMnemonic(WPARAM key);
    bool RouteKey(WPARAM key);
    void Command(HWND control, UINT code);
    bool Notify(const NMHDR& header, LRESULT& result);
    void AttachControls();
    void PlaceControls();
    void ShowState(Control& control, Change what);
    void ShowText(Control& control, HWND handle);
    void ShowDefaultButton();
    void ShowSystemMenu();
    void ShowIcon();
    void SyncFocus();
    void SyncCapture();
    void TellScreenOrigin();
    void PostFlush();
    HWND HandleOf(const Control& control) const;
    Control* ControlOf(HWND handle) const;

    Dialog& dialog_;
    HWND handle_ = nullptr;
    std::vector<std::pair<Control*, HWND>> controls_;  // template order
    std::map<HWND, Control*> byHandle_;
    std::map<const Control*, std::unique_ptr<Win32ListView>> lists_;
    std::vector<HICON> icons_;  // the pictures of icon controls and the window's icon
    // Alive while the window is; input checks it after each User* call, whose handler may
    // destroy the window.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::size_t systemMenuItems_ = 0;
    bool showing_ = false;  // the model is being shown: the controls' notifications are ours
    bool typing_ = false;   // the user's text is going to the model
    bool flushPosted_ = false;
    bool placed_ = false;
};

}  // namespace ui::win32
