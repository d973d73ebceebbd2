// The controls a template must hold: id, kind, caption, and whether it is created hidden.
#pragma once

#include <vector>

#include "ui/dialog_template.h"

namespace halvgate_test {

struct ExpectedControl {
    int id;
    ui::ControlKind kind;
    const char* caption;
    bool hidden = false;
};

// Each expected control is in the template once, as described.
void ExpectControls(const ui::DialogTemplate& tmpl, const std::vector<ExpectedControl>& expected);

// Every control named, ids and names used once; nothing visible leaves the dialog or covers
// another (a drop-down list counts with its closed box); every caption has room.
void ExpectTidyLayout(const ui::DialogTemplate& tmpl);

}  // namespace halvgate_test
