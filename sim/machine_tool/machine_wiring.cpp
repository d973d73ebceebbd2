/*
 * Reads back which host program each launcher of the machine execs and which library each device
 * in the machine's settings names, then compares their folders with the given bin folder.
 * CheckWiring walks Launchers() and then the settings' devices, and hands each found path to Note.
 * Note records every path whose folder differs from `binDir`, moving the state from ThisBuild to
 * OtherBuild, or to MissingBuild once any such folder is absent. DescribeWiring turns the result
 * into one sentence that names the rewire command.
 */
#include "sim/machine_tool/machine_wiring.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include "sim/machine_tool/machine_setup.h"

namespace halvern_machine {
namespace fs = std::filesystem;

namespace {

// Undoes the single quoting LauncherScript writes ('...' with '\'' for a quote).
std::string ShellUnquote(const std::string& text) {
    std::string out;
    bool quoted = false;
    // A quote toggles quoted mode and is dropped, and an unquoted backslash keeps the next
    // character. For example 'it'\''s' gives it's: "it" is copied inside quotes, \' outside them
    // gives a quote, and "s" is copied inside quotes again. A backslash inside quotes, or one at
    // the very end, is copied as it stands.
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\'') {
            quoted = !quoted;
        } else if (c == '\\' && !quoted && i + 1 < text.size()) {
            out.push_back(text[++i]);
        } else {
            out.push_back(c);
        }
    }
    return out;
}

void Note(Wiring& wiring, const fs::path& binDir, const fs::path& program,
          const std::string& what) {
    std::error_code ec;
    const fs::path folder = program.parent_path();
    // With an error_code, equivalent returns false when a path cannot be checked (for example a
    // folder that is gone), so the plain comparison still matches the same spelling.
    if (fs::equivalent(folder, binDir, ec) || folder == binDir) {
        return;
    }
    wiring.elsewhere.push_back(what);
    // Only the first foreign folder is kept; later ones are only counted through `elsewhere`.
    if (wiring.otherBin.empty()) {
        wiring.otherBin = folder;
    }
    const bool exists = fs::is_directory(folder, ec);
    // MissingBuild is never lowered again, because only ThisBuild moves to OtherBuild.
    if (!exists) {
        wiring.state = Wiring::State::MissingBuild;
    } else if (wiring.state == Wiring::State::ThisBuild) {
        wiring.state = Wiring::State::OtherBuild;
    }
}

}  // namespace

fs::path LauncherProgramOf(std::string_view text) {
    while (!text.empty()) {
        // The last line is checked even without a final newline (npos makes substr run to the
        // end), and the first "program=" line wins; with none the path is empty.
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        if (line.substr(0, 8) == "program=") {
            return fs::path(ShellUnquote(std::string(line.substr(8))));
        }
        if (end == std::string_view::npos) {
            break;
        }
        text.remove_prefix(end + 1);
    }
    return {};
}

fs::path LauncherProgram(const winsim::Machine& machine, const std::string& machinePath) {
    winsim::HostPath where;
    // Relative paths start at C:\; a path that does not resolve or a file that does not exist
    // gives an empty path, which CheckWiring skips.
    if (machine.Resolve(machinePath, "C:\\", where) != win::ERROR_SUCCESS || !where.exists) {
        return {};
    }
    std::ifstream file(where.path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return LauncherProgramOf(text.str());
}

Wiring CheckWiring(const winsim::Machine& machine, const fs::path& binDir) {
    Wiring wiring;
    for (const LauncherEntry& entry : Launchers()) {
        const fs::path program = LauncherProgram(machine, entry.machinePath);
        if (!program.empty()) {
            Note(wiring, binDir, program, entry.machinePath);
        }
    }
    for (const auto& [name, device] : machine.Settings().devices) {
        // Devices are listed in `elsewhere` under their \\.\NAME form.
        Note(wiring, binDir, device.library, "\\\\.\\" + name);
    }
    return wiring;
}

std::string DescribeWiring(const Wiring& wiring, const fs::path& binDir) {
    if (wiring.state == Wiring::State::ThisBuild) {
        return {};
    }
    std::ostringstream out;
    out << "the machine's launchers and driver start the programs of " << wiring.otherBin.string()
        << (wiring.state == Wiring::State::MissingBuild ? ", which does not exist any more"
                                                        : ", another build")
        << ", not of this build (" << binDir.string() << "): " << wiring.elsewhere.size()
        << " of them. `" << (binDir / "halvern-machine").string()
        << " rewire` points them at this build and keeps the machine's files";
    return out.str();
}

}  // namespace halvern_machine
