/*
 * Holds the settings of a simulated PC and maps Windows paths onto its host folder.
 * MachineSettings::Parse reads machine.ini line by line into family, folders, boot values, drives,
 * devices and unknown keys. ToText writes these back in a form Parse reads. Machine::Open reads
 * and parses the file, Create lays out a new machine folder with empty registry hives, and Update
 * re-reads, changes and saves under an exclusive lock. Resolve turns a Windows path into a host
 * path through Normalize, the drive table and a case-insensitive lookup of each component.
 */
#include "platform/sim/machine.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "platform/sim/host_file.h"
#include "platform/sim/reg_file.h"
#include "platform/sim/text.h"

namespace winsim {
namespace fs = std::filesystem;

std::string_view FamilyName(Family family) {
    return family == Family::Nt ? "nt" : "9x";
}

std::optional<Family> ParseFamily(std::string_view text) {
    if (EqualsNoCase(text, "nt")) {
        return Family::Nt;
    }
    if (EqualsNoCase(text, "9x")) {
        return Family::Win9x;
    }
    return std::nullopt;
}

std::string_view DriveKindName(DriveKind kind) {
    switch (kind) {
        case DriveKind::Absent:
            return "absent";
        case DriveKind::Removable:
            return "removable";
        case DriveKind::Fixed:
            return "fixed";
        case DriveKind::CdRom:
            return "cdrom";
    }
    return "absent";
}

std::optional<DriveKind> ParseDriveKind(std::string_view text) {
    // Matching goes through DriveKindName, so the accepted words are exactly those ToText writes,
    // in any case.
    for (DriveKind kind :
         {DriveKind::Absent, DriveKind::Removable, DriveKind::Fixed, DriveKind::CdRom}) {
        if (EqualsNoCase(text, DriveKindName(kind))) {
            return kind;
        }
    }
    return std::nullopt;
}

win::UINT DriveTypeCode(DriveKind kind) {
    switch (kind) {
        case DriveKind::Absent:
            return win::DRIVE_NO_ROOT_DIR;
        case DriveKind::Removable:
            return win::DRIVE_REMOVABLE;
        case DriveKind::Fixed:
            return win::DRIVE_FIXED;
        case DriveKind::CdRom:
            return win::DRIVE_CDROM;
    }
    return win::DRIVE_NO_ROOT_DIR;
}

// ---- machine.ini ----------------------------------------------------------------------------

namespace {

bool ParseUnsigned(std::string_view text, std::uint64_t& out) {
    // At most 19 digits are read: the largest, 9999999999999999999, is below 2^64 (about 1.8e19),
    // so the loop cannot overflow. Signs, spaces and an empty value are refused.
    if (text.empty() || text.size() > 19) {
        return false;
    }
    std::uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    out = value;
    return true;
}

bool HasSuffix(std::string_view text, std::string_view suffix) {
    // The text must be strictly longer, so a key that is only the suffix does not count.
    return text.size() > suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

}  // namespace

std::string MachineSettings::DefaultSystemDir(Family family, std::string_view windowsDir) {
    std::string dir(windowsDir);
    // A backslash is added unless the folder is empty or already ends with one: "C:\WINDOWS" with
    // Nt gives "C:\WINDOWS\SYSTEM32".
    if (!dir.empty() && dir.back() != '\\') {
        dir += '\\';
    }
    return dir + (family == Family::Nt ? "SYSTEM32" : "SYSTEM");
}

bool MachineSettings::Parse(std::string_view text, MachineSettings& out, std::string& error) {
    MachineSettings settings;
    // Any drives a default MachineSettings holds are cleared, so the machine has only the drives
    // the file names.
    settings.drives.clear();
    // Per-device families are collected apart and applied after the loop, because a .family line
    // may come before its device's line and every device first takes the machine family.
    std::map<std::string, std::string> deviceFamilies;
    bool systemGiven = false;
    std::size_t lineNumber = 0;
    std::size_t pos = 0;
    // The `<=` lets a last line without a line break be read; reaching the end of the text breaks
    // out inside the loop.
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        const std::string_view line = Trim(text.substr(pos, end - pos));
        pos = end + 1;
        ++lineNumber;
        // Blank lines and lines starting with ; or # are skipped but still counted, so error line
        // numbers match the file.
        if (line.empty() || line.front() == ';' || line.front() == '#') {
            if (end == text.size()) {
                break;
            }
            continue;
        }
        const std::size_t eq = line.find('=');
        const auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(lineNumber) + ": " + why;
            return false;
        };
        if (eq == std::string_view::npos) {
            return fail("expected key=value, found \"" + std::string(line) + "\"");
        }
        const std::string key(Trim(line.substr(0, eq)));
        const std::string value(Trim(line.substr(eq + 1)));
        if (key == "family") {
            const auto family = ParseFamily(value);
            if (!family) {
                return fail("family must be nt or 9x, found \"" + value + "\"");
            }
            settings.family = *family;
        } else if (key == "windows") {
            settings.windowsDir = value;
        } else if (key == "system") {
            settings.systemDir = value;
            systemGiven = true;
        } else if (key == "boot.id" || key == "boot.tick") {
            std::uint64_t number = 0;
            if (!ParseUnsigned(value, number)) {
                return fail(key + " must be a number, found \"" + value + "\"");
            }
            if (key == "boot.id") {
                // Only the low 32 bits of boot.id are kept.
                settings.bootId = static_cast<std::uint32_t>(number);
            } else {
                settings.bootTickBase = number;
            }
        } else if (key.rfind("drive.", 0) == 0 && (key.size() == 7 || key.size() == 12)) {
            const char letter = AsciiUpper(key[6]);
            if (letter < 'A' || letter > 'Z') {
                return fail("drive letters are A to Z, found \"" + key + "\"");
            }
            if (key.size() == 7) {
                settings.drives[letter].folder = value;
            } else if (key.substr(7) == ".type") {
                const auto kind = ParseDriveKind(value);
                if (!kind) {
                    return fail("a drive type is fixed, removable, cdrom or absent, found \"" +
                                value + "\"");
                }
                settings.drives[letter].kind = *kind;
            } else {
                return fail("unknown key \"" + key + "\"");
            }
        } else if (key.rfind("device.", 0) == 0 && key.size() > 7) {
            if (HasSuffix(key, ".family")) {
                // "device.IO.family" has 16 characters; dropping "device." and ".family" (7 each)
                // leaves substr(7, 2), which is "IO".
                deviceFamilies[key.substr(7, key.size() - 7 - 7)] = value;
            } else {
                // Everything after "device." is the name; names are kept as written, and
                // FindDevice later finds them without regard to case.
                settings.devices[key.substr(7)].library = value;
            }
        } else {
            // Unknown keys keep their order, so ToText writes them back unchanged.
            settings.extra.emplace_back(key, value);
        }
        if (end == text.size()) {
            break;
        }
    }
    for (auto& [name, device] : settings.devices) {
        device.family = settings.family;
    }
    for (const auto& [name, familyText] : deviceFamilies) {
        const auto family = ParseFamily(familyText);
        auto device = settings.devices.find(name);
        if (device == settings.devices.end()) {
            // A family for an undeclared device is an error, checked before the family text
            // itself, so this message wins when both apply.
            error = "device." + name + ".family is given but device." + name + " is not";
            return false;
        }
        if (!family) {
            error = "device." + name + ".family must be nt or 9x, found \"" + familyText + "\"";
            return false;
        }
        device->second.family = *family;
    }
    // The system folder follows family and windows only when no system key was given, whatever
    // order those keys came in.
    if (!systemGiven) {
        settings.systemDir = DefaultSystemDir(settings.family, settings.windowsDir);
    }
    // `out` changes only on success; every failure returns before this line.
    out = std::move(settings);
    return true;
}

std::string MachineSettings::ToText() const {
    // Every device gets an explicit .family line and the system folder is always written, so a
    // saved file no longer depends on Parse's defaults.
    std::string text;
    text += "; Halvern simulated Windows PC. Keys are described in docs/machine.md.\n";
    text += "family=" + std::string(FamilyName(family)) + "\n";
    text += "windows=" + windowsDir + "\n";
    text += "system=" + systemDir + "\n";
    text += "boot.id=" + std::to_string(bootId) + "\n";
    text += "boot.tick=" + std::to_string(bootTickBase) + "\n";
    for (const auto& [letter, drive] : drives) {
        const std::string key = std::string("drive.") + letter;
        text += key + "=" + drive.folder + "\n";
        text += key + ".type=" + std::string(DriveKindName(drive.kind)) + "\n";
    }
    for (const auto& [name, device] : devices) {
        text += "device." + name + "=" + device.library + "\n";
        text += "device." + name + ".family=" + std::string(FamilyName(device.family)) + "\n";
    }
    for (const auto& [key, value] : extra) {
        text += key + "=" + value + "\n";
    }
    return text;
}

const DeviceSettings* MachineSettings::FindDevice(std::string_view name) const {
    // A linear search, because the map's own ordering compares names with case.
    for (const auto& [deviceName, device] : devices) {
        if (EqualsNoCase(deviceName, name)) {
            return &device;
        }
    }
    return nullptr;
}

std::string MachineSettings::ExtraValue(std::string_view key) const {
    // The first entry with the exact key wins; a missing key gives an empty string, just as an
    // empty value does.
    for (const auto& [k, v] : extra) {
        if (k == key) {
            return v;
        }
    }
    return {};
}

void MachineSettings::SetExtraValue(const std::string& key, const std::string& value) {
    for (auto& [k, v] : extra) {
        if (k == key) {
            v = value;
            return;
        }
    }
    extra.emplace_back(key, value);
}

// ---- the machine ----------------------------------------------------------------------------

fs::path Machine::DefaultDirectory(std::string* note) {
    // Tried in order: HALVERN_MACHINE, XDG_DATA_HOME, HOME, the account's home folder, then a
    // folder under /tmp named by user id; only the last two write `note`.
    const char* chosen = std::getenv("HALVERN_MACHINE");
    if (chosen != nullptr && *chosen != '\0') {
        std::error_code ec;
        fs::path path = fs::absolute(chosen, ec);
        // A relative HALVERN_MACHINE is made absolute when possible, else used as given.
        return ec ? fs::path(chosen) : path;
    }
    // The XDG base directory rule: a data home that is not an absolute path is ignored.
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome != nullptr && dataHome[0] == '/') {
        return fs::path(dataHome) / "halvern/machine";
    }
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0') {
        return fs::path(home) / ".local/share/halvern/machine";
    }
    const passwd* account = ::getpwuid(::getuid());
    if (account != nullptr && account->pw_dir != nullptr && account->pw_dir[0] != '\0') {
        fs::path path = fs::path(account->pw_dir) / ".local/share/halvern/machine";
        if (note != nullptr) {
            *note = "HOME is not set; using the home folder of the account: " + path.string();
        }
        return path;
    }
    fs::path path = "/tmp/halvern-machine-" + std::to_string(::getuid());
    if (note != nullptr) {
        *note = "HOME is not set and the account has no home folder; using " + path.string();
    }
    return path;
}

std::optional<Machine> Machine::Open(const fs::path& dir, std::string& error) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        error = "there is no machine at " + dir.string() +
                "; create one with `halvern-machine init` (HALVERN_MACHINE chooses the folder)";
        return std::nullopt;
    }
    const fs::path settingsFile = dir / "machine.ini";
    const auto text = ReadWholeFile(settingsFile);
    // errno here is the one ReadWholeFile kept, so the message names why the file could not be
    // read.
    if (!text) {
        error = dir.string() + " is not a machine (" + settingsFile.string() + ": " +
                std::strerror(errno) + "); create one with `halvern-machine init`";
        return std::nullopt;
    }
    MachineSettings settings;
    std::string why;
    if (!MachineSettings::Parse(*text, settings, why)) {
        error = settingsFile.string() + " " + why;
        return std::nullopt;
    }
    return Machine(dir, std::move(settings));
}

std::optional<Machine> Machine::Create(const fs::path& dir, Family family, std::string& error) {
    MachineSettings settings;
    settings.family = family;
    settings.systemDir = MachineSettings::DefaultSystemDir(family, settings.windowsDir);
    // Drive A is removable and C is fixed, both as folders inside the machine folder; C holds the
    // Windows system folder for the family.
    settings.drives['A'] = DriveSettings{"drives/a", DriveKind::Removable};
    settings.drives['C'] = DriveSettings{"drives/c", DriveKind::Fixed};
    Machine machine(dir, settings);
    std::error_code ec;
    const fs::path systemFolder =
        fs::path(std::string(family == Family::Nt ? "SYSTEM32" : "SYSTEM"));
    for (const fs::path& folder :
         {dir / "drives/a", dir / "drives/c/WINDOWS" / systemFolder, machine.RegistryDirectory(),
          machine.DeviceDirectory(), machine.LogDirectory()}) {
        fs::create_directories(folder, ec);
        if (ec) {
            error = "cannot create " + folder.string() + ": " + ec.message();
            return std::nullopt;
        }
    }
    for (const char* hive : {"HKLM.reg", "HKCR.reg"}) {
        const fs::path file = machine.RegistryDirectory() / hive;
        // The third character tells the two hive names apart: L for HKLM.reg, C for HKCR.reg.
        const char* root = hive[2] == 'L' ? "HKEY_LOCAL_MACHINE" : "HKEY_CLASSES_ROOT";
        if (!ReplaceFile(file, RegFile::Write(RegKey(root), root), error)) {
            return std::nullopt;
        }
    }
    // machine.ini is written last, so a folder whose creation failed earlier is not taken for a
    // machine by Open.
    if (!machine.Save(error)) {
        return std::nullopt;
    }
    return machine;
}

Machine::Machine(fs::path dir, MachineSettings settings)
    : dir_(std::move(dir)), settings_(std::move(settings)) {}

bool Machine::Update(const fs::path& dir, const Change& change, std::string& error) {
    // This first Open only checks that a machine exists, so no lock file is created in a folder
    // that is not one.
    if (!Open(dir, error)) {
        return false;  // no machine there: the message says how to make one
    }
    FileLock lock(dir / "machine.ini.lock", FileLock::Mode::Exclusive);
    if (!lock.Held()) {
        error = "cannot lock " + (dir / "machine.ini.lock").string() + ": " + std::strerror(errno);
        return false;
    }
    // The settings are read again under the lock, so a change another process saved between the
    // first Open and the lock is not lost.
    std::optional<Machine> machine = Open(dir, error);
    if (!machine || !change(*machine, error)) {
        return false;
    }
    // Save runs while the lock is still held, finishing the read-change-write before another
    // Update can start.
    return machine->Save(error);
}

bool Machine::Save(std::string& error) const {
    return ReplaceFile(SettingsFile(), settings_.ToText(), error);
}

fs::path Machine::DriveFolder(char letter) const {
    const auto it = settings_.drives.find(AsciiUpper(letter));
    // An undefined or absent drive, or one with no folder, gives an empty path.
    if (it == settings_.drives.end() || it->second.kind == DriveKind::Absent ||
        it->second.folder.empty()) {
        return {};
    }
    const fs::path folder(it->second.folder);
    // A relative folder is taken from the machine folder: "drives/c" becomes the machine folder's
    // drives/c.
    return folder.is_absolute() ? folder : dir_ / folder;
}

DriveKind Machine::DriveKindOf(char letter) const {
    const auto it = settings_.drives.find(AsciiUpper(letter));
    return it == settings_.drives.end() ? DriveKind::Absent : it->second.kind;
}

bool Machine::DriveHasMedia(char letter) const {
    const DriveKind kind = DriveKindOf(letter);
    if (kind == DriveKind::Absent) {
        return false;
    }
    const fs::path folder = DriveFolder(letter);
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        return false;
    }
    // A fixed drive has media whenever its folder exists; a removable or CD-ROM drive needs at
    // least one entry, so an empty folder is an empty drive.
    if (kind == DriveKind::Fixed) {
        return true;
    }
    return fs::directory_iterator(folder, ec) != fs::directory_iterator();
}

bool Machine::InsertBlankDisk(char letter, std::string& error) const {
    const fs::path folder = DriveFolder(letter);
    if (folder.empty()) {
        error = std::string("drive ") + AsciiUpper(letter) + ": is not defined";
        return false;
    }
    std::error_code ec;
    fs::create_directories(folder, ec);
    // The marker file makes the folder non-empty, which DriveHasMedia takes as a disk being
    // present.
    return ReplaceFile(folder / kBlankDiskMarker, "", error);
}

bool Machine::Normalize(std::string_view windowsPath, std::string_view currentDir,
                        std::string& out) {
    std::string path(windowsPath);
    for (char& c : path) {
        if (c == '/') {
            c = '\\';
        }
    }
    std::string base;  // an absolute Windows path the relative part continues
    std::string_view rest = path;
    // The base comes from one of three cases: "X:..." names a drive, "\..." means the root of the
    // current drive, and anything else continues the current folder.
    if (rest.size() >= 2 && rest[1] == ':') {
        const char drive = AsciiUpper(rest[0]);
        if (drive < 'A' || drive > 'Z') {
            return false;
        }
        rest.remove_prefix(2);
        if (rest.empty() || rest.front() != '\\') {
            // "C:name" continues the current folder when it is on that drive.
            if (currentDir.size() >= 2 && AsciiUpper(currentDir[0]) == drive) {
                base = std::string(currentDir);
            } else {
                // Example: "D:x" with current folder "C:\WIN" continues from "D:\", as no current
                // folder is kept for other drives.
                base = std::string(1, drive) + ":\\";
            }
        } else {
            base = std::string(1, drive) + ":\\";
        }
    } else if (!rest.empty() && rest.front() == '\\') {
        if (rest.size() >= 2 && rest[1] == '\\') {
            return false;  // UNC and device paths name no drive
        }
        // A rooted or relative path needs a current folder with a drive letter; without one there
        // is nothing to continue from.
        if (currentDir.size() < 2 || currentDir[1] != ':') {
            return false;
        }
        base = std::string(1, AsciiUpper(currentDir[0])) + ":\\";
    } else {
        if (currentDir.size() < 2 || currentDir[1] != ':') {
            return false;
        }
        base = std::string(currentDir);
    }
    std::vector<std::string> parts;
    // The base's components after its "X:" are split on both separators, since the current folder
    // may use forward slashes.
    for (const std::string& part : SplitPath(std::string_view(base).substr(2), "\\/")) {
        parts.push_back(part);
    }
    for (const std::string& part : SplitPath(rest, "\\")) {
        parts.push_back(part);
    }
    std::vector<std::string> clean;
    for (const std::string& part : parts) {
        if (part == ".") {
            continue;
        }
        // A ".." above the root is dropped rather than failing: "..\x" from "C:\" gives "C:\x".
        if (part == "..") {
            if (!clean.empty()) {
                clean.pop_back();
            }
            continue;
        }
        clean.push_back(part);
    }
    out = std::string(1, AsciiUpper(base[0])) + ":";
    // An empty result is the drive root "C:\"; otherwise each part gets a leading backslash and
    // there is no trailing one.
    if (clean.empty()) {
        out += "\\";
    }
    for (const std::string& part : clean) {
        out += "\\" + part;
    }
    return true;
}

namespace {

bool IsForbiddenNameChar(char c) {
    const auto u = static_cast<unsigned char>(c);
    // Control characters and < > " | : are refused in any component; * and ? are handled apart by
    // HasWildcard.
    return u < 32 || c == '<' || c == '>' || c == '"' || c == '|' || c == ':';
}

bool HasWildcard(std::string_view name) {
    return name.find_first_of("*?") != std::string_view::npos;
}

// The real name of `name` inside `dir`: the exact name first, else the first entry equal to it
// without regard to case. Empty when there is none.
std::string FindEntry(const fs::path& dir, const std::string& name) {
    struct stat st {};
    // lstat finds an exact name even when it is a dangling link; only when it fails are the
    // entries scanned.
    if (::lstat((dir / name).c_str(), &st) == 0) {
        return name;
    }
    std::error_code ec;
    // Iteration stops on any error, which then reads as not found.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        if (EqualsNoCase(entry, name)) {
            return entry;
        }
    }
    return {};
}

}  // namespace

win::DWORD Machine::Resolve(std::string_view windowsPath, std::string_view currentDir,
                            HostPath& out, bool allowWildcardLeaf) const {
    out = HostPath{};
    std::string normal;
    if (windowsPath.empty() || !Normalize(windowsPath, currentDir, normal)) {
        return win::ERROR_PATH_NOT_FOUND;
    }
    const char drive = normal[0];
    out.drive = drive;
    const std::vector<std::string> parts = SplitPath(std::string_view(normal).substr(2), "\\");
    for (std::size_t i = 0; i < parts.size(); ++i) {
        for (char c : parts[i]) {
            if (IsForbiddenNameChar(c)) {
                return win::ERROR_INVALID_NAME;
            }
        }
        // A wildcard is allowed only in the last component, and only when the caller asks for it.
        if (HasWildcard(parts[i]) && !(allowWildcardLeaf && i + 1 == parts.size())) {
            return win::ERROR_INVALID_NAME;
        }
    }
    const DriveKind kind = DriveKindOf(drive);
    if (kind == DriveKind::Absent) {
        return win::ERROR_PATH_NOT_FOUND;
    }
    // A drive without media gives ERROR_NOT_READY when removable or CD-ROM; a fixed drive whose
    // folder is missing gives ERROR_PATH_NOT_FOUND.
    if (!DriveHasMedia(drive)) {
        return kind == DriveKind::Fixed ? win::ERROR_PATH_NOT_FOUND : win::ERROR_NOT_READY;
    }
    fs::path host = DriveFolder(drive);
    if (parts.empty()) {
        out.path = host;
        out.exists = true;
        out.isDirectory = true;
        out.isDriveRoot = true;
        return win::ERROR_SUCCESS;
    }
    // Every component but the last must exist and be a folder; each is replaced by its real host
    // name, so case differences resolve.
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        const std::string real = FindEntry(host, parts[i]);
        if (real.empty()) {
            return win::ERROR_PATH_NOT_FOUND;
        }
        host /= real;
        std::error_code ec;
        if (!fs::is_directory(host, ec)) {
            return win::ERROR_PATH_NOT_FOUND;
        }
    }
    const std::string& leaf = parts.back();
    // A wildcard leaf is never looked up, so exists stays false and leafName keeps the pattern.
    std::string real = HasWildcard(leaf) ? std::string() : FindEntry(host, leaf);
    out.exists = !real.empty();
    // A missing leaf keeps the caller's spelling, so a file created at out.path gets the name as
    // written.
    out.leafName = out.exists ? real : leaf;
    out.path = host / out.leafName;
    if (out.exists) {
        std::error_code ec;
        out.isDirectory = fs::is_directory(out.path, ec);
    }
    // Success does not mean the leaf exists; callers check out.exists.
    return win::ERROR_SUCCESS;
}

}  // namespace winsim
