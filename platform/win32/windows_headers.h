// The Windows SDK headers for the files that call Win32 directly. Include this after every
// header of ours: <windows.h> defines TRUE, ERROR_SUCCESS, HKEY_LOCAL_MACHINE and many more as
// macros, which would rewrite the same names of our own declarations (platform/win32_types.h).
// Below it, use the SDK's names unqualified and never win::NAME for such a constant.
#pragma once

// Every header of the Win32 subset comes first, so that a later include of one is already done.
#include "platform/system.h"
#include "platform/win32_api.h"
#include "platform/win32_types.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
