// Checks every dialog template of the suite must pass; each dialog's template test calls them.
#pragma once

#include <vector>

#include "ui/dialog_template.h"

namespace halvern_test {

struct ExpectedControl {
    int id;
    ui::ControlKind kind;
    const char* caption;
    bool hidden = false;
};

// Each expected control is in the template, with its kind and caption, hidden as described.
void ExpectControls(const ui::DialogTemplate& tmpl, const std::vector<ExpectedControl>& expected);

// Scripts and the Qt widgets find a control by its name, the program by its id: within one
// dialog each leads to one control, and only unaddressed controls are IDC_STATIC.
void ExpectControlsAddressable(const ui::DialogTemplate& tmpl);

// Whether ExpectTidyLayout estimates the room each caption needs (about 4 dialog units a
// character), or leaves the captions to a test that renders them with the real font.
enum class CaptionRoom { Estimated, Rendered };

// No control leaves the dialog or covers another (group boxes and hidden controls aside; a
// drop-down list counts with its closed box), and every caption has room.
void ExpectTidyLayout(const ui::DialogTemplate& tmpl,
                      CaptionRoom captions = CaptionRoom::Estimated);

}  // namespace halvern_test
