// The open-file dialog's filter in the form Windows takes: the MFC form's '|' separators
// ("Text files|*.txt|All files|*.*||") become NULs and the list ends with two NULs.
#pragma once

#include <string>

namespace ui::win32 {

std::string WindowsFilter(const std::string& mfcFilter);

}  // namespace ui::win32
