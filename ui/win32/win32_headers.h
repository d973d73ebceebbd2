// The Windows SDK headers for the Win32 backend. Include this after every header of ours:
// <windows.h> defines IDOK, MB_OK, LVIS_SELECTED and more as macros, which would rewrite the
// same names of ui/types.h, and maps CreateWindow, MessageBox, GetOpenFileName, LoadIcon, the
// window text calls and more onto their ANSI functions, whose names our classes' members share.
// Below it the SDK's constants are used unqualified, never as ui::NAME, and the ANSI functions
// by their full names.
#pragma once

// Every header of the framework comes first, so that a later include of one is already done.
#include "ui/backend.h"
#include "ui/bitmap.h"
#include "ui/combo_box.h"
#include "ui/common_dialogs.h"
#include "ui/control.h"
#include "ui/dialog.h"
#include "ui/dialog_template.h"
#include "ui/image_list.h"
#include "ui/list_view.h"
#include "ui/message_box.h"
#include "ui/progress_bar.h"
#include "ui/resources.h"
#include "ui/types.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <commctrl.h>
#include <commdlg.h>
#include <shlobj.h>

#undef CreateWindow
#undef MessageBox
#undef GetOpenFileName
#undef LoadBitmap
#undef LoadIcon
#undef LoadString
#undef GetWindowText
#undef SetWindowText
#undef GetDlgItemText
#undef SetDlgItemText
