// The Notepad stand-in. It records how it was started (stand_in_log.h); then, when it runs
// with Qt, it shows the file named on its command line in a plain text window and ends when
// that is closed, as Notepad does; headless it ends at once.
//
// Qt is chosen as the suite's programs choose it, except that a headless run must never wait
// for a window nobody sees: HALVERN_UI=qt, or HALVERN_UI and HALVERN_SCRIPT unset with a
// display (DISPLAY or WAYLAND_DISPLAY). HALVERN_NOTEPAD_SCREENSHOT=file saves a picture of the
// window and closes it at once (for the documentation).
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "sim/stand_ins/stand_in_log.h"
#ifdef HALVERN_NOTEPAD_QT
#include "sim/stand_ins/notepad_window.h"
#endif

namespace {

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : value;
}

bool WantsWindow() {
    const std::string ui = Env("HALVERN_UI");
    if (!ui.empty()) {
        return ui == "qt";
    }
    return Env("HALVERN_SCRIPT").empty() &&
           (!Env("DISPLAY").empty() || !Env("WAYLAND_DISPLAY").empty());
}

// The file's text; empty when it cannot be read (Notepad then shows an empty document).
std::string ReadWindowsFile(winsim::ProgramHost& host, const std::string& path) {
    winsim::HostPath where;
    if (path.empty() || host.System().GetMachine().Resolve(path, "C:\\", where) != 0 ||
        !where.exists || where.isDirectory) {
        return {};
    }
    std::ifstream in(where.path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

int main(int argc, char** argv) {
    winsim::ProgramHost host("notepad", argc, argv);
    if (!host.Ready() || !standin::RecordStart("notepad", host)) {
        return 1;
    }
    if (!WantsWindow()) {
        return 0;
    }
#ifdef HALVERN_NOTEPAD_QT
    std::string file = host.CommandLine();
    if (file.size() >= 2 && file.front() == '"' && file.back() == '"') {
        file = file.substr(1, file.size() - 2);
    }
    const std::string name = file.empty() ? "Untitled" : file.substr(file.find_last_of('\\') + 1);
    return standin::RunNotepadWindow(argc, argv, name + " - Notepad", ReadWindowsFile(host, file),
                                     Env("HALVERN_NOTEPAD_SCREENSHOT"));
#else
    return 0;
#endif
}
