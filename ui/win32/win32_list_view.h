// A report-view list control showing a ListView model: columns, rows with their small icons and
// the state bits. The control never changes its own selection (LVN_ITEMCHANGING is refused
// unless the model is being shown): clicks, keys, header clicks and drag starts go to the
// dialog, which selects as its rules say, and the control then shows the model.
#pragma once

#include "ui/list_view.h"

#include "ui/win32/win32_headers.h"

namespace ui::win32 {

class Win32ListView {
  public:
    Win32ListView(ListView& model, HWND handle);
    ~Win32ListView();
    Win32ListView(const Win32ListView&) = delete;
    Win32ListView& operator=(const Win32ListView&) = delete;

    HWND Handle() const { return handle_; }
    // Notes what changed; Flush shows it. A program fills a list cell by cell, so the changes
    // are shown together once the window is back in its message loop.
    void Update(Change what);
    bool Pending() const { return pending_ != 0; }
    void Flush();
    // A notification of the control; true when it was handled, with `result` to return. The
    // list may be gone when it returns (the dialog's handler destroyed the window).
    bool Notify(const NMHDR& header, LRESULT& result);

  private:
    void ShowColumns();
    void ShowImages();
    void ShowRows();
    void ShowSelection();
    bool KeyDown(WORD key);
    int SubItemAt(POINT client, int& column) const;

    ListView& list_;
    HWND handle_;
    HIMAGELIST smallImages_ = nullptr;
    unsigned pending_ = 0;
    bool showing_ = false;  // the model's state is being shown: the control may change
};

}  // namespace ui::win32
