/*
 * Keeps a report-view list control in step with a ListView model. Update records what must be
 * shown again as bits of pending_, each change also marking the parts shown after it, and Flush
 * shows the marked parts in the fixed order columns, images, rows, selection, with showing_ set so
 * the control accepts the state changes. Notify turns clicks, double clicks, header clicks, drag
 * starts and navigation keys into the dialog's User* calls, flushing first so that row numbers
 * match the model. Every selection change the control would make by itself is refused.
 */
#include "ui/win32/win32_list_view.h"

#include <algorithm>
#include <string>

#include "ui/dialog.h"
#include "ui/win32/win32_pictures.h"

namespace ui::win32 {
namespace {

// Bits of pending_, one per part Flush can show; Flush tests them in this order.
constexpr unsigned kColumns = 1;
constexpr unsigned kImages = 2;
constexpr unsigned kRows = 4;
constexpr unsigned kSelection = 8;
// Only these state bits are copied from the model; LVM_SETITEMSTATE leaves the control's other
// state bits as they are.
constexpr UINT kShownStates = LVIS_SELECTED | LVIS_FOCUSED | LVIS_DROPHILITED;

bool KeyDownNow(int key) {
    // The high bit of GetKeyState is set while the key is down, as of the message being handled.
    return (GetKeyState(key) & 0x8000) != 0;
}

}  // namespace

Win32ListView::Win32ListView(ListView& model, HWND handle) : list_(model), handle_(handle) {
    // Full-row select makes the whole row highlight, not just the first column.
    const DWORD extended = LVS_EX_FULLROWSELECT;
    SendMessageA(handle_, LVM_SETEXTENDEDLISTVIEWSTYLE, extended, extended);
    // Everything is marked and flushed at once, so the control shows the model before the dialog
    // appears.
    pending_ = kColumns | kImages | kRows | kSelection;
    Flush();
}

Win32ListView::~Win32ListView() {
    if (smallImages_ != nullptr) {
        ImageList_Destroy(smallImages_);
    }
}

void Win32ListView::Update(Change what) {
    // A change also marks what depends on it: Change::Images sets kImages, kRows and kSelection,
    // since rows carry image indices and the selection is shown over the rows that exist
    // afterwards. Changes of other kinds mark nothing.
    switch (what) {
        case Change::Columns:
            pending_ |= kColumns | kRows | kSelection;
            break;
        case Change::Images:
            pending_ |= kImages | kRows | kSelection;
            break;
        case Change::Rows:
            pending_ |= kRows | kSelection;
            break;
        case Change::Selection:
            pending_ |= kSelection;
            break;
        default:
            break;
    }
}

void Win32ListView::Flush() {
    // pending_ is cleared before the parts are shown, so a change noted while they are being shown
    // stays pending for the next Flush.
    const unsigned parts = pending_;
    pending_ = 0;
    // While showing_ is set, LVN_ITEMCHANGING is allowed, so the selection and focus set below
    // reach the control.
    showing_ = true;
    if ((parts & kColumns) != 0) {
        ShowColumns();
    }
    if ((parts & kImages) != 0) {
        ShowImages();
    }
    if ((parts & kRows) != 0) {
        ShowRows();
    }
    if ((parts & kSelection) != 0) {
        ShowSelection();
    }
    showing_ = false;
}

void Win32ListView::ShowColumns() {
    // Column 0 is deleted until the call fails, which removes every column.
    while (SendMessageA(handle_, LVM_DELETECOLUMN, 0, 0) != FALSE) {
    }
    for (int c = 0; c < list_.GetColumnCount(); ++c) {
        const ListView::Column& column = list_.GetColumn(c);
        // A copy is made because pszText needs a writable char pointer.
        std::string heading = column.heading;
        LVCOLUMNA item{};
        item.mask = LVCF_FMT | LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
        item.fmt = column.format;
        item.cx = column.width;
        item.pszText = heading.data();
        item.iSubItem = c;
        SendMessageA(handle_, LVM_INSERTCOLUMNA, static_cast<WPARAM>(c),
                     reinterpret_cast<LPARAM>(&item));
    }
}

void Win32ListView::ShowImages() {
    const ImageList* images = list_.GetImageList(LVSIL_SMALL);
    // A model without a small image list gives null, which detaches any list from the control.
    HIMAGELIST created = images != nullptr ? CreateImageListFrom(*images) : nullptr;
    SendMessageA(handle_, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(created));
    // The old list is destroyed only after the control has been given the new one, so the control
    // never holds a destroyed list.
    if (smallImages_ != nullptr) {
        ImageList_Destroy(smallImages_);
    }
    smallImages_ = created;
}

void Win32ListView::ShowRows() {
    // Redrawing is off while rows are rewritten; it is turned back on and the whole control
    // repainted at the end.
    SendMessageA(handle_, WM_SETREDRAW, FALSE, 0);
    const int rows = list_.GetItemCount();
    // At least one column is written, so a model without columns still shows each row's first
    // text.
    const int columns = std::max(list_.GetColumnCount(), 1);
    // Surplus rows are deleted from the end: with 7 rows in the control and 4 in the model, index
    // 4 is deleted three times.
    while (SendMessageA(handle_, LVM_GETITEMCOUNT, 0, 0) > rows) {
        SendMessageA(handle_, LVM_DELETEITEM, static_cast<WPARAM>(rows), 0);
    }
    for (int r = 0; r < rows; ++r) {
        // A missing row is appended with empty text and filled in by the loop below.
        if (SendMessageA(handle_, LVM_GETITEMCOUNT, 0, 0) <= r) {
            LVITEMA item{};
            item.mask = LVIF_TEXT;
            item.iItem = r;
            item.pszText = const_cast<char*>("");
            SendMessageA(handle_, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
        }
        for (int c = 0; c < columns; ++c) {
            std::string text = list_.GetItemText(r, c);
            LVITEMA item{};
            item.mask = LVIF_TEXT;
            item.iItem = r;
            item.iSubItem = c;
            item.pszText = text.data();
            if (c == 0) {
                // Only the first column carries the row's image.
                item.mask |= LVIF_IMAGE;
                item.iImage = list_.GetItemImage(r);
            }
            SendMessageA(handle_, LVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&item));
        }
    }
    SendMessageA(handle_, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(handle_, nullptr, TRUE);
}

void Win32ListView::ShowSelection() {
    // Only rows present in both the model and the control get their state.
    const int rows = std::min(list_.GetItemCount(),
                              static_cast<int>(SendMessageA(handle_, LVM_GETITEMCOUNT, 0, 0)));
    for (int r = 0; r < rows; ++r) {
        LVITEMA item{};
        item.stateMask = kShownStates;
        item.state = list_.GetItemState(r, kShownStates);
        SendMessageA(handle_, LVM_SETITEMSTATE, static_cast<WPARAM>(r),
                     reinterpret_cast<LPARAM>(&item));
    }
}

int Win32ListView::SubItemAt(POINT client, int& column) const {
    LVHITTESTINFO hit{};
    hit.pt = client;
    SendMessageA(handle_, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit));
    // When no row is hit, iItem is -1 and the column is reported as -1 too.
    column = hit.iItem >= 0 ? hit.iSubItem : -1;
    return hit.iItem;
}

// Each input ends with the dialog's User* call: its handler may destroy the window and this list.
bool Win32ListView::Notify(const NMHDR& header, LRESULT& result) {
    Dialog& dialog = list_.Owner();
    const int id = list_.Id();
    result = 0;
    switch (header.code) {
        case LVN_ITEMCHANGING:
            // Only the model selects.
            result = showing_ ? FALSE : TRUE;
            return true;
        case NM_CLICK:
        case NM_DBLCLK: {
            // Pending changes are shown first, so the hit-tested row is the model's row.
            Flush();
            const auto& activate = reinterpret_cast<const NMITEMACTIVATE&>(header);
            int column = -1;
            const int row = SubItemAt(activate.ptAction, column);
            if (header.code == NM_CLICK) {
                // Ctrl and Shift come from the key flags the control recorded with the click.
                dialog.UserListClick(id, row, column, (activate.uKeyFlags & LVKF_CONTROL) != 0,
                                     (activate.uKeyFlags & LVKF_SHIFT) != 0);
            } else {
                dialog.UserListDblClick(id, row, column);
            }
            return true;
        }
        case LVN_COLUMNCLICK:
            // A header click hits no row, so no Flush is needed before it.
            dialog.UserColumnClick(id, reinterpret_cast<const NMLISTVIEW&>(header).iSubItem);
            return true;
        case LVN_BEGINDRAG:
        case LVN_BEGINRDRAG: {
            Flush();
            const auto& view = reinterpret_cast<const NMLISTVIEW&>(header);
            // The list's client coordinates include its header, as the model's do.
            dialog.UserBeginDrag(id, view.iItem, {view.ptAction.x, view.ptAction.y},
                                 header.code == LVN_BEGINRDRAG);
            return true;
        }
        case LVN_KEYDOWN:
            // Returns true only for the navigation keys handled there; other keys go on to the
            // control's own handling.
            return KeyDown(reinterpret_cast<const NMLVKEYDOWN&>(header).wVKey);
        default:
            return false;
    }
}

bool Win32ListView::KeyDown(WORD key) {
    const int count = list_.GetItemCount();
    // An empty list has no row to move to, so the key is left to the control.
    if (count == 0) {
        return false;
    }
    Flush();
    // The focused row comes from the model, not from the control.
    const int focused = list_.GetNextItem(-1, LVNI_FOCUSED);
    // A page is at least one row, so Page Up and Page Down always move even when the control
    // reports no full row visible.
    const int page =
        std::max(1, static_cast<int>(SendMessageA(handle_, LVM_GETCOUNTPERPAGE, 0, 0)));
    int next = focused;
    switch (key) {
        case VK_UP:
            // With no focused row, Up goes to row 0, and Down gives -1 + 1, also row 0.
            next = focused < 0 ? 0 : focused - 1;
            break;
        case VK_DOWN:
            next = focused + 1;
            break;
        case VK_PRIOR:
            next = focused - page;
            break;
        case VK_NEXT:
            next = focused + page;
            break;
        case VK_HOME:
            next = 0;
            break;
        case VK_END:
            next = count - 1;
            break;
        default:
            return false;
    }
    // Targets past either end are clamped: 10 rows, row 8 focused and a page of 5 make Page Down
    // 13, clamped to row 9.
    next = std::clamp(next, 0, count - 1);
    // The row is scrolled into view before the dialog call, since after it the list may be gone.
    SendMessageA(handle_, LVM_ENSUREVISIBLE, static_cast<WPARAM>(next), FALSE);
    // The arrow keys select as a click on the row would. The dialog's handler may destroy
    // the window and this list with it: nothing of it is touched afterwards.
    list_.Owner().UserListClick(list_.Id(), next, 0, false, KeyDownNow(VK_SHIFT));
    return true;
}

}  // namespace ui::win32
