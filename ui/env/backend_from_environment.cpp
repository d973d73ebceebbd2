/*
 * Picks and builds the UI backend from environment variables read through a lookup function, so a
 * caller can supply its own variables instead of the process environment. CreateBackend settles on
 * a backend name and hands off to one creator per kind. Each creator returns null and fills
 * `error` when it cannot build its backend. ExitCodeOfRun is meant for the end of the program: it
 * closes the backend's run and folds a script failure into the exit code.
 */
#include "ui/env/backend_from_environment.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "ui/headless/headless_backend.h"

#ifdef HALVERN_HAVE_QT
#include "ui/qt/qt_backend.h"
#endif
#ifdef HALVERN_HAVE_WIN32
#include "ui/win32/win32_backend.h"
#endif

namespace ui::env {
namespace {

// An unset variable and one set to empty text both come back empty, so IsSet treats the two alike.
std::string Get(const EnvironmentLookup& lookup, const char* name) {
    const char* value = lookup(name);
    return value == nullptr ? std::string() : std::string(value);
}

bool IsSet(const EnvironmentLookup& lookup, const char* name) {
    return !Get(lookup, name).empty();
}

// Without a script path, the headless backend starts from a default Script rather than failing.
std::unique_ptr<Backend> CreateHeadless(const EnvironmentLookup& lookup, std::string& error) {
    headless::Script script;
    const std::string path = Get(lookup, "HALVERN_SCRIPT");
    if (!path.empty()) {
        // A folder opens as a stream on some systems and reads as nothing: it is no script.
        std::error_code ec;
        std::ifstream file(path, std::ios::binary);
        if (!file || std::filesystem::is_directory(path, ec)) {
            error = "cannot read the script HALVERN_SCRIPT names: " + path;
            return nullptr;
        }
        std::ostringstream text;
        // The whole file is read in binary mode, so line endings reach the parser as they are
        // stored.
        text << file.rdbuf();
        std::string parseError;
        auto parsed = headless::Script::Parse(text.str(), &parseError);
        if (!parsed) {
            // The parse error is prefixed with the path, so the message points at the file that
            // failed.
            error = path + ": " + parseError;
            return nullptr;
        }
        script = std::move(*parsed);
    }
    auto backend = std::make_unique<headless::HeadlessBackend>(std::move(script));
    // The transcript path is handed over even when unset; an empty path still arms the transcript,
    // which the backend's destructor then writes to standard output.
    backend->WriteTranscriptAtEnd(Get(lookup, "HALVERN_TRANSCRIPT"));
    return backend;
}

std::unique_ptr<Backend> CreateQt(const EnvironmentLookup& lookup, int& argc, char** argv,
                                  std::string& error) {
#ifdef HALVERN_HAVE_QT
    // Any one of the three variables counts as a display if it is non-empty; what it names is not
    // checked here.
    const bool display = IsSet(lookup, "DISPLAY") || IsSet(lookup, "WAYLAND_DISPLAY") ||
                         IsSet(lookup, "QT_QPA_PLATFORM");
    if (!display) {
        error =
            "HALVERN_UI=qt needs a display, and there is none (DISPLAY, WAYLAND_DISPLAY and "
            "QT_QPA_PLATFORM are unset): run the program under `xvfb-run -a`, set "
            "QT_QPA_PLATFORM=offscreen, or play a script with HALVERN_UI=headless "
            "HALVERN_SCRIPT=<file>";
        return nullptr;
    }
    return std::make_unique<qtbackend::QtBackend>(argc, argv);
#else
    (void)lookup;
    (void)argc;
    (void)argv;
    error =
        "HALVERN_UI=qt: this build has no Qt backend (configure with -DHALVERN_QT=ON), "
        "use HALVERN_UI=headless with HALVERN_SCRIPT=<file>";
    return nullptr;
#endif
}

std::unique_ptr<Backend> CreateWin32(std::string& error) {
#ifdef HALVERN_HAVE_WIN32
    (void)error;
    return std::make_unique<win32::Win32Backend>();
#else
    error =
        "HALVERN_UI=win32: only the Windows build has the Win32 backend, use HALVERN_UI=qt or "
        "HALVERN_UI=headless with HALVERN_SCRIPT=<file>";
    return nullptr;
#endif
}

// The windows a person sees: Win32 in the Windows build, Qt elsewhere.
#ifdef HALVERN_HAVE_WIN32
constexpr const char* kWindowedBackend = "win32";
#else
constexpr const char* kWindowedBackend = "qt";
#endif

}  // namespace

std::unique_ptr<Backend> CreateBackend(const EnvironmentLookup& lookup, int& argc, char** argv,
                                       std::string& error) {
    // An explicit choice wins. Otherwise a set script path means headless, and with neither set
    // the build's windowed backend is used. For example, with the UI variable unset and the script
    // variable set to "a.txt", the result is headless.
    std::string ui = Get(lookup, "HALVERN_UI");
    if (ui.empty()) {
        ui = IsSet(lookup, "HALVERN_SCRIPT") ? "headless" : kWindowedBackend;
    }
    // The comparison is case-sensitive, so "Qt" falls through to the unknown-value error.
    if (ui == "headless") {
        return CreateHeadless(lookup, error);
    }
    if (ui == "qt") {
        return CreateQt(lookup, argc, argv, error);
    }
    if (ui == "win32") {
        return CreateWin32(error);
    }
    error = "unknown HALVERN_UI value '" + ui + "': use headless, qt or win32";
    return nullptr;
}

// FinishRun is called even when the run went well, so the backend always ends its run here. With
// program code 1 and a failed script, the result is 1 | 8 = 9; a null backend leaves the code as
// it is.
int ExitCodeOfRun(ui::Backend* backend, int programExitCode) {
    const bool failed = backend != nullptr && backend->FinishRun();
    return failed ? programExitCode | kExitScriptFailed : programExitCode;
}

std::unique_ptr<Backend> CreateBackendFromEnvironment(int& argc, char** argv, std::string& error) {
    // std::getenv returns null for an unset variable, which matches the lookup's contract.
    return CreateBackend([](const char* name) { return std::getenv(name); }, argc, argv, error);
}

}  // namespace ui::env
