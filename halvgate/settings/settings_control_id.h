// A control id with the symbolic name that scripts, transcripts and the Qt widgets know the
// control by, the name spelled once: SETTINGS_CONTROL_ID(IDC_PATH, 1000) declares IDC_PATH with
// the name "IDC_PATH". It converts to the plain int id that control access and message maps
// take. Control() makes a template entry from it, name included.
#pragma once

#include <cstdint>
#include <string>

#include "ui/dialog_template.h"

namespace halvgate {

struct SettingsControlId {
    int value;
    const char* name;
    constexpr operator int() const { return value; }
};

#define SETTINGS_CONTROL_ID(symbol, number)                 \
    inline constexpr ::halvgate::SettingsControlId symbol { \
        number, #symbol                                     \
    }

// The ids the dialog manager gives a meaning to (Enter sends IDOK, Escape IDCANCEL), and the
// id of labels and frames that are never addressed.
namespace settings_ids {
SETTINGS_CONTROL_ID(IDOK, 1);
SETTINGS_CONTROL_ID(IDCANCEL, 2);
SETTINGS_CONTROL_ID(IDC_STATIC, -1);
}  // namespace settings_ids

inline ui::ControlTemplate Control(SettingsControlId id, ui::ControlKind kind, std::string caption,
                                   int x, int y, int cx, int cy, std::uint32_t style = 0) {
    return {id.value, kind, std::move(caption), x, y, cx, cy, style, id.name};
}

}  // namespace halvgate
