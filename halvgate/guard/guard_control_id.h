// A control id of the program guard's dialogs together with the symbolic name that scripts,
// transcripts and the Qt widgets know the control by, spelled once by GUARD_CONTROL_ID.
#pragma once

#include <cstdint>
#include <string>

#include "ui/dialog_template.h"

namespace halvgate {

struct ControlId {
    int value;
    const char* name;
    constexpr operator int() const { return value; }
};

#define GUARD_CONTROL_ID(symbol, number)            \
    inline constexpr ::halvgate::ControlId symbol { \
        number, #symbol                             \
    }

// Labels and frames that are never addressed.
GUARD_CONTROL_ID(IDC_STATIC, -1);

// A template line whose name comes with its id.
inline ui::ControlTemplate MakeControl(ControlId id, ui::ControlKind kind, std::string caption,
                                       int x, int y, int cx, int cy, std::uint32_t style = 0) {
    return {id.value, kind, std::move(caption), x, y, cx, cy, style, id.name};
}

}  // namespace halvgate
