// What every Qt window test of the programs' dialogs checks: the template shown as laid out,
// with each caption fitting its control, the tab order, and a screenshot compared with the one
// committed in docs/screenshots/.
#pragma once

#include <functional>
#include <string>

#include "ui/dialog.h"

class QWidget;

namespace ui::qttest {

// The widget that shows `control` in the dialog's Qt window.
QWidget* WidgetOfControl(const Dialog& dialog, const Control& control);

// Every control of the template is a widget at its place inside the window with the model's
// state, and its caption fits.
void ExpectWindowShowsTemplate(const Dialog& dialog);

// Tab goes from control to control in template order, through the tab stops that take input.
void ExpectTabOrderFollowsTemplate(const Dialog& dialog);

// Saves the window's screenshot into the build and compares it with the committed one.
void SaveScreenshot(Dialog& dialog, const std::string& name);

// Runs `body` once in the dialog's modal loop, after its window has come up.
void InLoop(Dialog& dialog, std::function<void()> body);

}  // namespace ui::qttest
