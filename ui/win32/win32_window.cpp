/*
 * Runs a Windows dialog window built from a Dialog's template and binds each child window, in
 * template order, to the model's Control. Model changes reach it through ControlChanged and
 * CaptionChanged and are shown with showing_ set, so the notifications they cause are not taken as
 * user input; list views collect their changes, and a posted kFlushMessage shows them once the
 * window is back in its message loop. User input arrives two ways: the message loop hands keys,
 * mouse moves and left-button releases to PreTranslate, and control notifications come through
 * DialogProc, Message, Command and Notify; each becomes a User* call on the dialog. Since those
 * calls may destroy this window, callers copy alive_ before the call and test it afterwards, and
 * the destructor sets it false.
 */
#include "ui/win32/win32_window.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "ui/combo_box.h"
#include "ui/progress_bar.h"
#include "ui/resources.h"
#include "ui/win32/dialog_template_bytes.h"
#include "ui/win32/win32_list_view.h"
#include "ui/win32/win32_pictures.h"

namespace ui::win32 {
namespace {

// The window property that links a dialog HWND to its Win32Window for FromHandle; set right after
// creation and removed in the destructor.
constexpr const char* kWindowProperty = "HalvernDialogWindow";
// Posted to show the changes the lists batch, once the window is back in its message loop.
constexpr UINT kFlushMessage = WM_APP + 1;
// A drop-down list is as tall as its open list in a dialog template; the templates give the
// closed height, so the open list gets at least this many dialog units.
constexpr int kDropDownHeight = 80;

// The buffer has room for the NUL; the string is then cut to the count actually copied, which can
// be less than the reported length.
std::string WindowText(HWND handle) {
    const int length = GetWindowTextLengthA(handle);
    std::string text(static_cast<std::size_t>(std::max(length, 0)) + 1, '\0');
    const int copied = GetWindowTextA(handle, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(std::max(copied, 0)));
    return text;
}

// Only these kinds show their text as window text; icons are handled before this test, and other
// kinds are left alone.
bool HasText(ControlKind kind) {
    switch (kind) {
        case ControlKind::PushButton:
        case ControlKind::CheckBox:
        case ControlKind::RadioButton:
        case ControlKind::GroupBox:
        case ControlKind::Static:
        case ControlKind::Edit:
            return true;
        default:
            return false;
    }
}

bool KeyHeld(int key) {
    return (GetKeyState(key) & 0x8000) != 0;
}

POINT MessagePoint(LPARAM lParam) {
    // Coordinates are read as signed 16-bit values, so a captured mouse left of or above the
    // window gives negative numbers.
    return {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}

}  // namespace

Win32Window::Win32Window(Dialog& dialog, HWND owner) : dialog_(dialog) {
    const std::vector<std::uint8_t> bytes =
        BuildDialogTemplate(dialog.Template(), dialog.GetWindowText());
    // `this` goes to WM_INITDIALOG, where DialogProc stores it; messages that come before that
    // find no window and get default handling.
    handle_ = CreateDialogIndirectParamA(GetModuleHandleA(nullptr),
                                         reinterpret_cast<LPCDLGTEMPLATEA>(bytes.data()), owner,
                                         DialogProc, reinterpret_cast<LPARAM>(this));
    // On failure handle_ stays null, and the methods that test it then do nothing.
    if (handle_ == nullptr) {
        return;
    }
    SetPropA(handle_, kWindowProperty, this);
    AttachControls();
    PlaceControls();
    showing_ = true;
    // Every state of every control is pushed once with showing_ set; focus is left to Show,
    // because SyncFocus needs a visible window.
    for (const auto& [control, handle] : controls_) {
        for (Change what : {Change::Text, Change::Check, Change::Enabled, Change::Visible,
                            Change::Rows, Change::Selection, Change::Range}) {
            ShowState(*control, what);
        }
    }
    showing_ = false;
    ShowIcon();
}

Win32Window::~Win32Window() {
    *alive_ = false;
    // The list wrappers go first; they refer to the control handles and model lists.
    lists_.clear();
    if (handle_ != nullptr) {
        // The property and the stored pointer are cleared before DestroyWindow, so messages sent
        // during destruction find no Win32Window.
        RemovePropA(handle_, kWindowProperty);
        SetWindowLongPtrA(handle_, DWLP_USER, 0);
        if (GetCapture() == handle_) {
            ReleaseCapture();
        }
        DestroyWindow(handle_);
    }
    // Icons are destroyed only after the window, because the window and its icon controls show
    // them until then.
    for (HICON icon : icons_) {
        DestroyIcon(icon);
    }
}

Win32Window* Win32Window::FromHandle(HWND handle) {
    return handle != nullptr ? static_cast<Win32Window*>(GetPropA(handle, kWindowProperty))
                             : nullptr;
}

void Win32Window::AttachControls() {
    // The dialog manager creates the controls in template order, which is the order of the
    // dialog's child windows.
    HWND child = GetWindow(handle_, GW_CHILD);
    for (Control* control : dialog_.Controls()) {
        // If the template has fewer child windows than the model has controls, the remaining
        // controls stay unbound and HandleOf gives null for them.
        if (child == nullptr) {
            break;
        }
        controls_.emplace_back(control, child);
        byHandle_[child] = control;
        if (control->Kind() == ControlKind::ListView) {
            lists_[control] =
                std::make_unique<Win32ListView>(static_cast<ListView&>(*control), child);
        }
        child = GetWindow(child, GW_HWNDNEXT);
    }
}

void Win32Window::PlaceControls() {
    // Pixels as the framework reckons them from dialog units, so that a point of the window is
    // the same point for the dialog's hit-testing.
    const DialogTemplate& tmpl = dialog_.Template();
    // The client size comes from the template's dialog units; AdjustWindowRectEx adds the caption
    // and borders of the window's actual styles.
    RECT frame{0, 0, DluToPixelsX(tmpl.cx), DluToPixelsY(tmpl.cy)};
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongA(handle_, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongA(handle_, GWL_EXSTYLE)));
    SetWindowPos(handle_, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    for (const auto& [control, handle] : controls_) {
        const Rect bounds = control->Bounds();
        int height = bounds.Height();
        if (control->Kind() == ControlKind::ComboBox) {
            // A combo box whose template gives 12 dialog units gets 80, so its open list has room.
            height = std::max(height, DluToPixelsY(kDropDownHeight));
        }
        // No repaint is asked for; the window is repainted when it is shown.
        MoveWindow(handle, bounds.left, bounds.top, bounds.Width(), height, FALSE);
    }
}

HWND Win32Window::HandleOf(const Control& control) const {
    // A linear search over the bound controls; null for a control without a window.
    for (const auto& [model, handle] : controls_) {
        if (model == &control) {
            return handle;
        }
    }
    return nullptr;
}

Control* Win32Window::ControlOf(HWND handle) const {
    const auto found = byHandle_.find(handle);
    return found != byHandle_.end() ? found->second : nullptr;
}

void Win32Window::Show(bool show) {
    if (handle_ == nullptr) {
        return;
    }
    if (!show) {
        ShowWindow(handle_, SW_HIDE);
        return;
    }
    // Pending list changes are shown before the window appears.
    Flush();
    ShowSystemMenu();
    // Only the first show centres the window; later shows keep wherever it was moved.
    if (!placed_) {
        placed_ = true;
        RECT area{};
        HWND owner = GetWindow(handle_, GW_OWNER);
        if (owner == nullptr || !GetWindowRect(owner, &area)) {
            SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
        }
        RECT window{};
        GetWindowRect(handle_, &window);
        const int width = window.right - window.left;
        const int height = window.bottom - window.top;
        // The window is centred over its owner, or over the work area when there is none: a 400 by
        // 300 window in a 1920 by 1040 area goes to 760, 370. A window larger than the area is
        // pinned at 0.
        const int x =
            std::max(0, static_cast<int>(area.left + (area.right - area.left - width) / 2));
        const int y =
            std::max(0, static_cast<int>(area.top + (area.bottom - area.top - height) / 2));
        SetWindowPos(handle_, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    ShowWindow(handle_, SW_SHOW);
    UpdateWindow(handle_);
    // The origin is reported after positioning, and again on each WM_MOVE.
    TellScreenOrigin();
    // Focus is set only after ShowWindow, because SyncFocus does nothing while the window is
    // hidden.
    SyncFocus();
    ShowDefaultButton();
}

void Win32Window::ControlChanged(Control& control, Change what) {
    if (handle_ == nullptr) {
        return;
    }
    // The previous value is restored rather than cleared, so a call made while another show is in
    // progress leaves the outer one's flag set.
    const bool wasShowing = showing_;
    showing_ = true;
    ShowState(control, what);
    showing_ = wasShowing;
}

void Win32Window::CaptionChanged() {
    if (handle_ == nullptr) {
        return;
    }
    SetWindowTextA(handle_, dialog_.GetWindowText().c_str());
    ShowIcon();
}

void Win32Window::WindowEnabledChanged() {
    if (handle_ != nullptr) {
        EnableWindow(handle_, dialog_.IsWindowEnabled() ? TRUE : FALSE);
    }
}

void Win32Window::ShowState(Control& control, Change what) {
    HWND handle = HandleOf(control);
    if (handle == nullptr) {
        return;
    }
    const ControlKind kind = control.Kind();
    switch (what) {
        case Change::Text:
            ShowText(control, handle);
            break;
        case Change::Check:
            if (kind == ControlKind::CheckBox || kind == ControlKind::RadioButton) {
                SendMessageA(handle, BM_SETCHECK, control.GetCheck(), 0);
            }
            break;
        case Change::Enabled:
            EnableWindow(handle, control.IsEnabled() ? TRUE : FALSE);
            break;
        case Change::Visible:
            // SW_SHOWNA shows the control without activating it.
            ShowWindow(handle, control.IsVisible() ? SW_SHOWNA : SW_HIDE);
            break;
        case Change::Focus:
            SyncFocus();
            ShowDefaultButton();
            break;
        case Change::Selection:
            // While the user's typing is being handled, the model's selection is not pushed back,
            // so the caret stays where the user put it.
            if (kind == ControlKind::Edit && !typing_) {
                SendMessageA(handle, EM_SETSEL, static_cast<WPARAM>(control.GetSelStart()),
                             control.GetSelEnd());
            } else if (kind == ControlKind::ComboBox) {
                SendMessageA(handle, CB_SETCURSEL,
                             static_cast<WPARAM>(static_cast<ComboBox&>(control).GetCurSel()), 0);
            }
            break;
        case Change::Rows:
            if (kind == ControlKind::ComboBox) {
                auto& combo = static_cast<ComboBox&>(control);
                // The list is rebuilt from scratch, and the current item set again because the
                // reset clears it.
                SendMessageA(handle, CB_RESETCONTENT, 0, 0);
                for (int i = 0; i < combo.GetCount(); ++i) {
                    const std::string text = combo.GetLBText(i);
                    SendMessageA(handle, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
                }
                SendMessageA(handle, CB_SETCURSEL, static_cast<WPARAM>(combo.GetCurSel()), 0);
            }
            break;
        case Change::Range:
            if (kind == ControlKind::ProgressBar) {
                const auto& progress = static_cast<const ProgressBar&>(control);
                // PBM_SETRANGE32 takes full int limits, not the 16-bit ones of PBM_SETRANGE.
                SendMessageA(handle, PBM_SETRANGE32, static_cast<WPARAM>(progress.GetLower()),
                             progress.GetUpper());
                SendMessageA(handle, PBM_SETPOS, static_cast<WPARAM>(progress.GetPos()), 0);
            }
            break;
        default:
            break;
    }
    // A list view also records the change and posts a single flush, so many cell changes are shown
    // together later.
    const auto list = lists_.find(&control);
    if (list != lists_.end()) {
        list->second->Update(what);
        PostFlush();
    }
}

void Win32Window::ShowText(Control& control, HWND handle) {
    const ControlKind kind = control.Kind();
    if (kind == ControlKind::Icon) {
        // An icon control's template caption holds a resource number as text; atoi gives 0 when it
        // is not a number.
        const Bitmap* picture = ui::LoadIcon(std::atoi(control.Template().caption.c_str()));
        HICON icon = picture != nullptr ? CreateIconFromBitmap(*picture) : nullptr;
        if (icon != nullptr) {
            // The icon is kept until the window is destroyed, because the control shows it.
            icons_.push_back(icon);
            SendMessageA(handle, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
        }
        return;
    }
    if (!HasText(kind)) {
        return;
    }
    if (kind == ControlKind::Edit) {
        // The length limit is set before the text.
        SendMessageA(handle, EM_SETLIMITTEXT, static_cast<WPARAM>(control.GetLimitText()), 0);
    }
    // The text is set only when it differs, so an edit already showing the model's text is left as
    // it is, caret included.
    if (WindowText(handle) != control.GetText()) {
        SetWindowTextA(handle, control.GetText().c_str());
    }
}

void Win32Window::ShowDefaultButton() {
    // The focused push button looks like the default one; elsewhere the template's default
    // button does, as the dialog manager shows them.
    int look = dialog_.GetDefId();
    if (dialog_.HasItem(dialog_.GetFocusId()) &&
        dialog_.Item(dialog_.GetFocusId()).Kind() == ControlKind::PushButton) {
        look = dialog_.GetFocusId();
    }
    for (const auto& [control, handle] : controls_) {
        if (control->Kind() != ControlKind::PushButton) {
            continue;
        }
        const LONG style = GetWindowLongA(handle, GWL_STYLE);
        // The low four style bits hold the button type; only those are replaced.
        const LONG type = control->Id() == look ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
        if ((style & 0xF) != type) {
            // The style is changed only when it differs, and TRUE repaints the button.
            SendMessageA(handle, BM_SETSTYLE, static_cast<WPARAM>((style & ~0xF) | type), TRUE);
        }
    }
}

void Win32Window::ShowSystemMenu() {
    const auto& items = dialog_.SystemMenuItems();
    HMENU menu = GetSystemMenu(handle_, FALSE);
    if (menu == nullptr) {
        return;
    }
    // systemMenuItems_ counts the items already appended, so each Show adds only items that are
    // new since the last one; empty text adds a separator.
    for (; systemMenuItems_ < items.size(); ++systemMenuItems_) {
        const auto& [id, text] = items[systemMenuItems_];
        if (text.empty()) {
            AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
        } else {
            AppendMenuA(menu, MF_STRING, id, text.c_str());
        }
    }
}

void Win32Window::ShowIcon() {
    // The dialog's own icon wins over the template's; 0 means none.
    const int id = dialog_.GetIcon() != 0 ? dialog_.GetIcon() : dialog_.Template().iconId;
    const Bitmap* picture = id != 0 ? ui::LoadIcon(id) : nullptr;
    HICON icon = picture != nullptr ? CreateIconFromBitmap(*picture) : nullptr;
    if (icon == nullptr) {
        return;
    }
    // A new icon is made on each call, and all of them are kept until the window is destroyed.
    icons_.push_back(icon);
    SendMessageA(handle_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    SendMessageA(handle_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
}

void Win32Window::SyncFocus() {
    const int id = dialog_.GetFocusId();
    // Nothing happens for an unknown focus id or while the window is hidden; Show calls this again
    // once it is visible.
    if (!dialog_.HasItem(id) || !IsWindowVisible(handle_)) {
        return;
    }
    HWND target = HandleOf(dialog_.Item(id));
    if (target != nullptr && GetFocus() != target) {
        const bool wasShowing = showing_;
        // showing_ makes the resulting set-focus notification be ignored, rather than sent back to
        // the dialog as user input.
        showing_ = true;
        SetFocus(target);
        showing_ = wasShowing;
    }
}

void Win32Window::SyncCapture() {
    // Mouse capture follows the model: taken when the dialog holds it, released when it does not.
    if (dialog_.HasCapture() && GetCapture() != handle_) {
        SetCapture(handle_);
    } else if (!dialog_.HasCapture() && GetCapture() == handle_) {
        ReleaseCapture();
    }
}

void Win32Window::TellScreenOrigin() {
    POINT origin{0, 0};
    // The client area's top-left corner in screen coordinates, which the dialog keeps for
    // converting points.
    ClientToScreen(handle_, &origin);
    dialog_.SetScreenOrigin({origin.x, origin.y});
}

void Win32Window::PostFlush() {
    if (!flushPosted_) {
        // One flush message is queued at a time; the flag clears when it arrives, and a failed
        // post leaves it clear so the next change posts again.
        flushPosted_ = PostMessageA(handle_, kFlushMessage, 0, 0) != FALSE;
    }
}

void Win32Window::Flush() {
    // Only lists with pending changes are flushed.
    for (auto& [control, list] : lists_) {
        if (list->Pending()) {
            list->Flush();
        }
    }
}

bool Win32Window::RouteMnemonic(WPARAM key) {
    // Alt+letter or Alt+digit, and nothing else held.
    const bool letter = key >= 'A' && key <= 'Z';
    const bool digit = key >= '0' && key <= '9';
    // With Ctrl held as well, the key is not a mnemonic. Letters become lower case: 'S' gives 's',
    // while '3' stays '3'.
    if ((!letter && !digit) || KeyHeld(VK_CONTROL)) {
        return false;
    }
    dialog_.UserMnemonic(static_cast<char>(letter ? 'a' + (key - 'A') : key));
    return true;
}

bool Win32Window::RouteKey(WPARAM key) {
    // Keys combined with Ctrl or Alt are left to the window.
    if (KeyHeld(VK_CONTROL) || KeyHeld(VK_MENU)) {
        return false;
    }
    const int focusId = dialog_.GetFocusId();
    const Control* focused = dialog_.HasItem(focusId) ? &dialog_.Item(focusId) : nullptr;
    // With no focused control the kind reads as Static, so neither the arrow rule nor the button
    // rule applies.
    const ControlKind kind = focused != nullptr ? focused->Kind() : ControlKind::Static;
    // Edits, lists and drop-down lists take their arrows (and Page Up, Home, ...) themselves;
    // a list passes the choice to the dialog as the framework's rules do.
    const bool keepsArrows =
        focused != nullptr && (kind == ControlKind::Edit || kind == ControlKind::ListView ||
                               kind == ControlKind::ComboBox);
    const bool onButton =
        focused != nullptr && (kind == ControlKind::PushButton || kind == ControlKind::CheckBox ||
                               kind == ControlKind::RadioButton);
    Key dialogKey = Key::Tab;
    switch (key) {
        case VK_RETURN:
        case VK_ESCAPE: {
            // An open drop-down list closes first, as it would in any dialog.
            HWND combo =
                focused != nullptr && kind == ControlKind::ComboBox ? HandleOf(*focused) : nullptr;
            // While the focused combo box's list is open, Enter and Escape go to the combo box.
            if (combo != nullptr && SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0) != FALSE) {
                return false;
            }
            if (key == VK_RETURN) {
                dialog_.UserEnter();
            } else {
                dialog_.UserEscape();
            }
            return true;
        }
        case VK_TAB:
            // Shift is read as of this key message.
            dialogKey = KeyHeld(VK_SHIFT) ? Key::ShiftTab : Key::Tab;
            break;
        case VK_SPACE:
            // Pressing a button is the dialog manager's; elsewhere the control's own.
            if (!onButton) {
                return false;
            }
            dialogKey = Key::Space;
            break;
        case VK_LEFT:
        case VK_RIGHT:
        case VK_UP:
        case VK_DOWN:
            if (keepsArrows) {
                return false;
            }
            // Arrows are handed to the dialog only when the focused control does not handle them
            // itself.
            dialogKey = key == VK_LEFT    ? Key::Left
                        : key == VK_RIGHT ? Key::Right
                        : key == VK_UP    ? Key::Up
                                          : Key::Down;
            break;
        default:
            return false;
    }
    dialog_.UserKey(dialogKey);
    return true;
}

bool Win32Window::PreTranslate(const MSG& message) {
    if (handle_ == nullptr) {
        return false;
    }
    // Input lands on what the model holds now.
    Flush();
    // Returns true when the message was handled here and must not be dispatched.
    switch (message.message) {
        case WM_SYSKEYDOWN:
            return RouteMnemonic(message.wParam);
        case WM_KEYDOWN:
            return RouteKey(message.wParam);
        case WM_MOUSEMOVE:
        case WM_LBUTTONUP: {
            const bool captured = dialog_.HasCapture();
            // Without capture, only mouse messages on the dialog itself, not on its controls, go
            // to the model; with capture, all do.
            if (message.hwnd != handle_ && !captured) {
                return false;
            }
            POINT point = MessagePoint(message.lParam);
            // The point is converted from the receiving window's client coordinates to the
            // dialog's.
            MapWindowPoints(message.hwnd, handle_, &point, 1);
            // The copy keeps the flag alive even if the dialog's handler destroys this window.
            const std::shared_ptr<bool> alive = alive_;
            if (message.message == WM_MOUSEMOVE) {
                dialog_.UserMouseMove({point.x, point.y});
            } else {
                dialog_.UserLButtonUp({point.x, point.y});
            }
            if (*alive) {
                SyncCapture();
            }
            // Only captured mouse messages are swallowed; uncaptured ones still get the window's
            // default handling.
            return captured;
        }
        default:
            return false;
    }
}

INT_PTR CALLBACK Win32Window::DialogProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        // lParam is the Win32Window passed by the constructor.
        SetWindowLongPtrA(handle, DWLP_USER, lParam);
        // The dialog gives the focus itself.
        return FALSE;
    }
    // Null before WM_INITDIALOG and after the destructor has cleared it; those messages get
    // default handling.
    auto* self = reinterpret_cast<Win32Window*>(GetWindowLongPtrA(handle, DWLP_USER));
    if (self == nullptr) {
        return FALSE;
    }
    LRESULT result = 0;
    if (!self->Message(message, wParam, lParam, result)) {
        // FALSE leaves the message to the dialog manager's default handling.
        return FALSE;
    }
    if (message == WM_NOTIFY) {
        // A dialog procedure's return value only says whether the message was handled, so a
        // notification's result, such as TRUE refusing LVN_ITEMCHANGING, goes through
        // DWLP_MSGRESULT.
        SetWindowLongPtrA(handle, DWLP_MSGRESULT, result);
    }
    return TRUE;
}

bool Win32Window::Message(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (message) {
        case WM_COMMAND:
            if (lParam != 0) {
                Command(reinterpret_cast<HWND>(lParam), HIWORD(wParam));
            }
            // Commands without a control (Enter and Escape as the dialog manager would send
            // them) never reach here: the message loop gives those keys to the dialog.
            return true;
        case WM_NOTIFY:
            return Notify(*reinterpret_cast<const NMHDR*>(lParam), result);
        case WM_CLOSE:
            dialog_.UserCloseBox();
            return true;
        case WM_SYSCOMMAND: {
            const auto id = static_cast<unsigned>(wParam);
            const auto& items = dialog_.SystemMenuItems();
            // Only ids the dialog appended go to it; the standard system commands return false and
            // keep their default handling.
            const bool appended = std::any_of(items.begin(), items.end(),
                                              [id](const auto& item) { return item.first == id; });
            if (!appended) {
                return false;
            }
            dialog_.UserSysCommand(id);
            return true;
        }
        case WM_MOVE:
            TellScreenOrigin();
            // Returns false so the default handling of WM_MOVE still runs.
            return false;
        case kFlushMessage:
            // Cleared before flushing, so a change made during the flush can post another flush
            // message.
            flushPosted_ = false;
            Flush();
            return true;
        default:
            return false;
    }
}

void Win32Window::Command(HWND handle, UINT code) {
    Control* control = ControlOf(handle);
    // Notifications raised while the model's state is being shown are not user input.
    if (control == nullptr || showing_) {
        return;
    }
    const int id = control->Id();
    const std::shared_ptr<bool> alive = alive_;
    switch (code) {
        case BN_SETFOCUS:
        case EN_SETFOCUS:
        case CBN_SETFOCUS:
            // A focus notification for the control the model already has focused is dropped, as
            // happens after SyncFocus.
            if (dialog_.GetFocusId() != id) {
                dialog_.UserSetFocus(id);
            }
            return;
        default:
            break;
    }
    switch (control->Kind()) {
        case ControlKind::PushButton:
        case ControlKind::CheckBox:
        case ControlKind::RadioButton:
            if (code == BN_CLICKED) {
                dialog_.UserClick(id);
            }
            break;
        case ControlKind::Edit:
            if (code == EN_CHANGE) {
                // typing_ keeps a Selection change made by the handler from moving the caret while
                // the user types.
                typing_ = true;
                const bool taken = dialog_.UserType(id, WindowText(handle));
                // If the handler destroyed the window, nothing of this object is touched, typing_
                // included.
                if (!*alive) {
                    return;
                }
                typing_ = false;
                // When the dialog refuses the text or changes it (upper-casing it, say), the
                // control is made to show the model's text again.
                if (!taken || WindowText(handle) != control->GetText()) {
                    ControlChanged(*control, Change::Text);
                }
            }
            break;
        case ControlKind::ComboBox:
            if (code == CBN_SELCHANGE) {
                const auto index = static_cast<int>(SendMessageA(handle, CB_GETCURSEL, 0, 0));
                // A refused choice puts the model's selection back in the control, unless the
                // window is gone.
                if (!dialog_.UserSelectCombo(id, index) && *alive) {
                    ControlChanged(*control, Change::Selection);
                }
            }
            break;
        default:
            break;
    }
}

bool Win32Window::Notify(const NMHDR& header, LRESULT& result) {
    Control* control = ControlOf(header.hwndFrom);
    if (control == nullptr) {
        return false;
    }
    if (header.code == static_cast<UINT>(NM_SETFOCUS)) {
        // List views report focus with NM_SETFOCUS rather than a WM_COMMAND code; it is passed on
        // under the same rules as in Command.
        if (!showing_ && dialog_.GetFocusId() != control->Id()) {
            dialog_.UserSetFocus(control->Id());
        }
        return true;
    }
    const auto list = lists_.find(control);
    if (list == lists_.end()) {
        return false;
    }
    const std::shared_ptr<bool> alive = alive_;
    const bool handled = list->second->Notify(header, result);
    if (*alive) {
        // After the list's handler, changes it caused are shown at once, and capture follows the
        // model, since a drag start may take it.
        Flush();
        SyncCapture();
    }
    return handled;
}

}  // namespace ui::win32
