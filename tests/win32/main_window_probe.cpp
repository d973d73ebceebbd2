// Opens Halvgate's main window as Win32 draws it, finds its controls by id with the Win32 API,
// presses Tab, types a path and adds it as a user would, saves a screenshot of the window, and
// closes the program, answering its question about the unapplied change.
//
//     main_window_probe.exe <halvgate.exe> <screenshot.bmp>
//
// Exit code 0 when every check held; each failed check is printed.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "halvgate/mainwindow/protected_items_dlg_ids.h"

#include "ui/win32/win32_headers.h"

namespace {

constexpr const char* kCaption = "Halvern 2001 Special Edition";
int g_failures = 0;

void Check(bool condition, const char* what) {
    std::printf("%s: %s\n", condition ? "ok" : "FAILED", what);
    if (!condition) {
        ++g_failures;
    }
}

std::string ClassName(HWND window) {
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

struct DialogSearch {
    DWORD process;
    const char* caption;  // null: any
    HWND except;
    HWND found;
};

BOOL CALLBACK MatchDialog(HWND window, LPARAM data) {
    auto& search = *reinterpret_cast<DialogSearch*>(data);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    char text[128] = {};
    GetWindowTextA(window, text, sizeof text);
    if (owner == search.process && window != search.except && IsWindowVisible(window) &&
        ClassName(window) == "#32770" &&
        (search.caption == nullptr || std::string(text) == search.caption)) {
        search.found = window;
        return FALSE;
    }
    return TRUE;
}

// A visible dialog window of `process` other than `except`, waited for.
HWND FindDialog(DWORD process, const char* caption, HWND except, int seconds) {
    DialogSearch search{process, caption, except, nullptr};
    // Looks at least once, then every tenth of a second until the time is up.
    for (int tries = 0;; ++tries) {
        EnumWindows(MatchDialog, reinterpret_cast<LPARAM>(&search));
        if (search.found != nullptr || tries >= seconds * 10) {
            break;
        }
        Sleep(100);
    }
    return search.found;
}

// The window with the keyboard focus in a thread of another process.
HWND FocusOf(DWORD thread) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    return GetGUIThreadInfo(thread, &info) ? info.hwndFocus : nullptr;
}

// The window as it is on the screen, as a 24-bit bottom-up BMP file.
bool SaveScreenshot(HWND window, const char* path) {
    RECT rect{};
    GetWindowRect(window, &rect);
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY);
    SelectObject(memory, previous);

    BITMAPINFOHEADER info{};
    info.biSize = sizeof info;
    info.biWidth = width;
    info.biHeight = height;
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biCompression = BI_RGB;
    const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
    std::vector<char> pixels(stride * static_cast<std::size_t>(height));
    const int rows = GetDIBits(memory, bitmap, 0, static_cast<UINT>(height), pixels.data(),
                               reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    if (rows != height) {
        return false;
    }
    BITMAPFILEHEADER file{};
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof file + sizeof info;
    file.bfSize = static_cast<DWORD>(file.bfOffBits + pixels.size());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(&file), sizeof file);
    out.write(reinterpret_cast<const char*>(&info), sizeof info);
    out.write(pixels.data(), static_cast<std::streamsize>(pixels.size()));
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    // Each line shows at once, also when the probe has to be stopped.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    if (argc != 3) {
        std::fprintf(stderr, "usage: main_window_probe <halvgate.exe> <screenshot.bmp>\n");
        return 2;
    }
    // The program shows Win32 windows, whatever the environment asked of this probe.
    SetEnvironmentVariableA("HALVERN_UI", "win32");
    SetEnvironmentVariableA("HALVERN_SCRIPT", nullptr);
    std::string command = std::string("\"") + argv[1] + "\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        std::fprintf(stderr, "cannot start %s: error %lu\n", argv[1], GetLastError());
        return 2;
    }

    HWND window = FindDialog(process.dwProcessId, kCaption, nullptr, 60);
    Check(window != nullptr, "the main window opens with its caption");
    if (window == nullptr) {
        TerminateProcess(process.hProcess, 3);
        return 1;
    }
    // A message box at start (a configuration the test did not expect) would block the checks.
    Check(FindDialog(process.dwProcessId, nullptr, window, 0) == nullptr,
          "no message box opens with the window");
    HWND path = GetDlgItem(window, halvgate::protected_items_dlg::IDC_PATH);
    HWND list = GetDlgItem(window, halvgate::protected_items_dlg::IDC_ITEM_LIST);
    HWND add = GetDlgItem(window, halvgate::protected_items_dlg::IDC_ADD_ITEM);
    HWND apply = GetDlgItem(window, halvgate::protected_items_dlg::IDC_APPLY);
    Check(path != nullptr && ClassName(path) == "Edit", "the path field is an edit control");
    Check(list != nullptr && ClassName(list) == "SysListView32", "the item list is a list view");
    Check((GetWindowLongA(list, GWL_STYLE) & LVS_TYPEMASK) == LVS_REPORT,
          "the item list is in report view");
    HWND header = reinterpret_cast<HWND>(SendMessageA(list, LVM_GETHEADER, 0, 0));
    Check(header != nullptr && SendMessageA(header, HDM_GETITEMCOUNT, 0, 0) >= 5,
          "the item list has its columns");
    Check(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0) == 0, "the item list starts empty");
    Check(add != nullptr && !IsWindowEnabled(add), "Add Item waits for a path");
    Check(apply != nullptr && !IsWindowEnabled(apply), "Apply waits for a change");

    // Tab goes to the dialog, which moves the focus to the next tab stop.
    HWND browse = GetDlgItem(window, halvgate::protected_items_dlg::IDC_BROWSE_FILE);
    Check(FocusOf(process.dwThreadId) == path, "the path field has the focus");
    PostMessageA(path, WM_KEYDOWN, VK_TAB, 0);
    for (int waited = 0; waited < 50 && FocusOf(process.dwThreadId) != browse; ++waited) {
        Sleep(100);
    }
    Check(FocusOf(process.dwThreadId) == browse, "Tab moves the focus to File...");

    // Typing reaches the dialog, which enables Add; the click adds the row.
    SendMessageA(path, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("C:\\DATA\\*"));
    Check(IsWindowEnabled(add) != FALSE, "a typed path enables Add Item");
    // Posted: a click that opens a message box would not return until someone answers it.
    PostMessageA(add, BM_CLICK, 0, 0);
    for (int waited = 0; waited < 50 && SendMessageA(list, LVM_GETITEMCOUNT, 0, 0) == 0; ++waited) {
        Sleep(100);
    }
    Check(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0) == 1, "Add Item adds a row");
    Check(IsWindowEnabled(apply) != FALSE, "the change enables Apply");

    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Sleep(500);
    Check(SaveScreenshot(window, argv[2]), "the screenshot is saved");

    // Closing with a change asks Yes/No/Cancel; No closes without applying.
    PostMessageA(window, WM_CLOSE, 0, 0);
    HWND question = FindDialog(process.dwProcessId, nullptr, window, 20);
    Check(question != nullptr, "closing with a change asks first");
    if (question != nullptr) {
        PostMessageA(GetDlgItem(question, IDNO), BM_CLICK, 0, 0);
    }
    const bool ended = WaitForSingleObject(process.hProcess, 20000) == WAIT_OBJECT_0;
    Check(ended, "the program ends");
    if (!ended) {
        TerminateProcess(process.hProcess, 3);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return g_failures == 0 ? 0 : 1;
}
