/*
 * Turns a portable dialog template into the in-memory DLGTEMPLATE layout that Win32 dialog
 * functions read. Writer appends little-endian words and UTF-16 texts to a byte vector.
 * CommonStyle maps the template's generic style bits to window styles every control shares, and
 * ClassOf adds each control kind's class and its own styles. BuildDialogTemplate writes the dialog
 * header, caption and font, then one DWORD-aligned item per control in template order, so the
 * controls' order in the template is their order in the dialog.
 */
#include "ui/win32/dialog_template_bytes.h"

namespace ui::win32 {
namespace {

// Button, edit, static, combo box, list view and progress bar styles used below.
constexpr std::uint32_t BS_PUSHBUTTON = 0x0;
constexpr std::uint32_t BS_DEFPUSHBUTTON = 0x1;
constexpr std::uint32_t BS_CHECKBOX = 0x2;
constexpr std::uint32_t BS_RADIOBUTTON = 0x4;
constexpr std::uint32_t BS_GROUPBOX = 0x7;
constexpr std::uint32_t BS_NOTIFY = 0x4000;
constexpr std::uint32_t ES_MULTILINE = 0x4;
constexpr std::uint32_t ES_PASSWORD = 0x20;
constexpr std::uint32_t ES_AUTOVSCROLL = 0x40;
constexpr std::uint32_t ES_AUTOHSCROLL = 0x80;
constexpr std::uint32_t ES_READONLY = 0x800;
constexpr std::uint32_t ES_WANTRETURN = 0x1000;
constexpr std::uint32_t ES_NUMBER = 0x2000;
constexpr std::uint32_t SS_CENTER = 0x1;
constexpr std::uint32_t SS_RIGHT = 0x2;
constexpr std::uint32_t SS_ICON = 0x3;
constexpr std::uint32_t SS_NOTIFY = 0x100;
constexpr std::uint32_t SS_SUNKEN = 0x1000;
constexpr std::uint32_t CBS_DROPDOWNLIST = 0x3;
constexpr std::uint32_t LVS_REPORT = 0x1;
constexpr std::uint32_t LVS_SINGLESEL = 0x4;
constexpr std::uint32_t LVS_SHOWSELALWAYS = 0x8;
constexpr std::uint32_t LVS_SHAREIMAGELISTS = 0x40;
constexpr std::uint32_t LVS_NOSORTHEADER = 0x8000;

class Writer {
  public:
    // Low byte first: 0x1234 is written as 34 12.
    void U16(std::uint16_t value) {
        bytes_.push_back(static_cast<std::uint8_t>(value & 0xFF));
        bytes_.push_back(static_cast<std::uint8_t>(value >> 8));
    }
    // The low half goes first, so the whole value stays little-endian: 0x00C00000 becomes 00 00 C0
    // 00.
    void U32(std::uint32_t value) {
        U16(static_cast<std::uint16_t>(value & 0xFFFF));
        U16(static_cast<std::uint16_t>(value >> 16));
    }
    // Narrowing through int16_t keeps negative coordinates in two's complement, so -1 is written
    // as 0xFFFF.
    void I16(int value) { U16(static_cast<std::uint16_t>(static_cast<std::int16_t>(value))); }
    // A NUL-terminated UTF-16 text; single-byte characters map to the same code points.
    void Text(const std::string& text) {
        for (const char c : text) {
            // Going through unsigned char keeps bytes above 0x7F as code points 0x80 to 0xFF
            // instead of sign-extending them to 0xFFxx.
            U16(static_cast<unsigned char>(c));
        }
        U16(0);
    }
    // Each item has to start on a 4-byte boundary, while the texts before it can end on any even
    // offset, so zero bytes fill the gap.
    void AlignDword() {
        while (bytes_.size() % 4 != 0) {
            bytes_.push_back(0);
        }
    }
    std::vector<std::uint8_t> Take() { return std::move(bytes_); }

  private:
    std::vector<std::uint8_t> bytes_;
};

// Every control is a child window and is visible unless the template hides it; the other bits map
// one to one.
std::uint32_t CommonStyle(std::uint32_t style) {
    std::uint32_t result = ws::Child;
    if ((style & Style::Hidden) == 0) {
        result |= ws::Visible;
    }
    if ((style & Style::Disabled) != 0) {
        result |= ws::Disabled;
    }
    if ((style & Style::Group) != 0) {
        result |= ws::Group;
    }
    if ((style & Style::TabStop) != 0) {
        result |= ws::TabStop;
    }
    if ((style & Style::Border) != 0) {
        result |= ws::Border;
    }
    if ((style & Style::VScroll) != 0) {
        result |= ws::VScroll;
    }
    return result;
}

}  // namespace

// Starts from the common styles and adds one kind's class and styles; the kinds given by name
// (list view, progress bar) leave atom at 0, which BuildDialogTemplate takes as a sign to write
// the name.
ItemClass ClassOf(const ControlTemplate& control) {
    const std::uint32_t style = control.style;
    ItemClass item;
    item.style = CommonStyle(style);
    // Buttons never check themselves: the dialog decides what a click does, and the control
    // shows it. BS_NOTIFY reports the focus moving to a button.
    switch (control.kind) {
        case ControlKind::PushButton:
            item.atom = kButtonAtom;
            // Style::Default selects BS_DEFPUSHBUTTON, the button that Enter presses.
            item.style |=
                ((style & Style::Default) != 0 ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | BS_NOTIFY;
            break;
        case ControlKind::CheckBox:
            item.atom = kButtonAtom;
            item.style |= BS_CHECKBOX | BS_NOTIFY;
            break;
        case ControlKind::RadioButton:
            item.atom = kButtonAtom;
            item.style |= BS_RADIOBUTTON | BS_NOTIFY;
            break;
        case ControlKind::GroupBox:
            item.atom = kButtonAtom;
            item.style |= BS_GROUPBOX;
            break;
        case ControlKind::Static:
            item.atom = kStaticAtom;
            if ((style & Style::Center) != 0) {
                item.style |= SS_CENTER;
            } else if ((style & Style::Right) != 0) {
                item.style |= SS_RIGHT;
            }
            if ((style & Style::Sunken) != 0) {
                item.style |= SS_SUNKEN;
            }
            break;
        case ControlKind::Icon:
            item.atom = kStaticAtom;
            item.style |= SS_ICON | SS_NOTIFY;
            break;
        case ControlKind::Edit:
            item.atom = kEditAtom;
            if ((style & Style::Multiline) != 0) {
                item.style |= ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN;
            }
            if ((style & Style::Password) != 0) {
                item.style |= ES_PASSWORD;
            }
            if ((style & Style::ReadOnly) != 0) {
                item.style |= ES_READONLY;
            }
            if ((style & Style::AutoHScroll) != 0) {
                item.style |= ES_AUTOHSCROLL;
            }
            if ((style & Style::Number) != 0) {
                item.style |= ES_NUMBER;
            }
            // On an edit, sunken is the client-edge extended style, unlike the SS_SUNKEN style bit
            // a static takes.
            if ((style & Style::Sunken) != 0) {
                item.exStyle |= ws::ExClientEdge;
            }
            break;
        case ControlKind::ListView:
            item.name = "SysListView32";
            // The image lists belong to the dialog's code, which frees them itself.
            item.style |= LVS_REPORT | LVS_SHAREIMAGELISTS;
            if ((style & Style::SingleSelection) != 0) {
                item.style |= LVS_SINGLESEL;
            }
            if ((style & Style::ShowSelAlways) != 0) {
                item.style |= LVS_SHOWSELALWAYS;
            }
            if ((style & Style::NoSortHeader) != 0) {
                item.style |= LVS_NOSORTHEADER;
            }
            break;
        case ControlKind::ComboBox:
            item.atom = kComboBoxAtom;
            // The combo box is always a drop-down list, so only listed items can be picked, and it
            // gets a vertical scroll bar for long lists.
            item.style |= CBS_DROPDOWNLIST | ws::VScroll;
            break;
        case ControlKind::ProgressBar:
            item.name = "msctls_progress32";
            break;
    }
    return item;
}

std::vector<std::uint8_t> BuildDialogTemplate(const DialogTemplate& dialog,
                                              const std::string& caption) {
    Writer out;
    // DsSetFont is what makes Windows read the point size and font name written after the caption.
    std::uint32_t style = ws::Popup | ws::Caption | ws::DsSetFont | ws::DsModalFrame;
    if (dialog.systemMenu) {
        style |= ws::SysMenu;
    }
    if (dialog.minimizeBox) {
        style |= ws::MinimizeBox;
    }
    out.U32(style);
    out.U32(0);
    // Style, exStyle, this count and the four coordinates make up the kDialogHeaderSize bytes.
    out.U16(static_cast<std::uint16_t>(dialog.controls.size()));
    out.I16(dialog.x);
    out.I16(dialog.y);
    out.I16(dialog.cx);
    out.I16(dialog.cy);
    out.U16(0);  // no menu
    out.U16(0);  // the dialog class
    out.Text(caption);
    out.U16(static_cast<std::uint16_t>(dialog.fontPointSize));
    // Example: caption "Hi!" (8 bytes) and an eight-letter font name (18 bytes) end the header at
    // 18+2+2+8+2+18 = 50, so the first item is padded to 52.
    out.Text(dialog.fontName);

    for (const ControlTemplate& control : dialog.controls) {
        out.AlignDword();
        const ItemClass item = ClassOf(control);
        out.U32(item.style);
        out.U32(item.exStyle);
        out.I16(control.x);
        out.I16(control.y);
        out.I16(control.cx);
        out.I16(control.cy);
        // IDC_STATIC (-1) is 0xFFFF in the template's 16-bit id, as a resource compiler writes.
        out.U16(static_cast<std::uint16_t>(control.id));
        // 0xFFFF followed by an atom marks a predefined class by ordinal; with atom 0, the class
        // name is written as text instead.
        if (item.atom != 0) {
            out.U16(0xFFFF);
            out.U16(item.atom);
        } else {
            out.Text(item.name);
        }
        // Icons get their picture after creation; the other texts come from the template.
        out.Text(control.kind == ControlKind::Icon ? std::string() : control.caption);
        // A button captioned "Hi" takes the 18-byte header, 4 bytes of class, 6 of caption and 2
        // of creation data, 30 in all, so two padding bytes precede the next item.
        out.U16(0);  // no creation data
    }
    return out.Take();
}

}  // namespace ui::win32
