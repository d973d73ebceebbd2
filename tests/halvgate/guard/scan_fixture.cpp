/*
 * Sets up scan tests on a simulated machine. The constructor adds fixed drives D: and E: and
 * creates their host folders. Files seeds empty files. The SAFEMOD.CFG helpers move the file as
 * raw bytes, and SafeMod splits it into 103-byte records, reading a NUL-terminated name and
 * extension from each. RecordsOf builds expected bytes with the production record maker, so tests
 * can compare the file byte for byte.
 */
#include "tests/halvgate/guard/scan_fixture.h"

#include <ostream>

#include "halvgate/guard/safe_module_name.h"

namespace guard_test {

// Lets gtest print a Module as name.ext in failure messages instead of raw bytes.
void PrintTo(const Module& m, std::ostream* os) {
    *os << m.name << '.' << m.ext;
}

ScanTest::ScanTest() {
    // Each drive letter maps to a folder relative to the machine's host directory, and the next
    // lines create those folders on the host.
    pc.EditSettings([](winsim::MachineSettings& s) {
        s.drives['D'] = winsim::DriveSettings{"drives/d", winsim::DriveKind::Fixed};
        s.drives['E'] = winsim::DriveSettings{"drives/e", winsim::DriveKind::Fixed};
    });
    std::filesystem::create_directories(pc.Directory() / "drives/d");
    std::filesystem::create_directories(pc.Directory() / "drives/e");
}

void ScanTest::Files(std::initializer_list<std::string_view> windowsPaths) {
    for (std::string_view path : windowsPaths) {
        pc.WriteFile(path, "");
    }
}

std::vector<std::uint8_t> ScanTest::SafeModBytes() const {
    const std::string text = pc.ReadFile(kSafeModFile);
    return {text.begin(), text.end()};
}

void ScanTest::WriteSafeMod(const std::vector<std::uint8_t>& bytes) {
    pc.WriteFile(kSafeModFile, std::string(bytes.begin(), bytes.end()));
}

std::vector<Module> ScanTest::SafeMod() const {
    const std::vector<std::uint8_t> bytes = SafeModBytes();
    std::vector<Module> modules;
    // A trailing partial record is skipped. The name starts one byte into the record and runs to
    // its first NUL, at most 64 bytes. The extension follows that NUL and is bounded so both stay
    // inside record bytes 1 to 64. For example, a 5-character name leaves 63-5 = 58 bytes for the
    // extension; a name of 63 or more characters leaves no extension.
    for (std::size_t at = 0; at + 103 <= bytes.size(); at += 103) {
        const char* name = reinterpret_cast<const char*>(bytes.data()) + at + 1;
        const std::string first(name, strnlen(name, 64));
        const std::string second =
            first.size() < 63 ? std::string(name + first.size() + 1,
                                            strnlen(name + first.size() + 1, 63 - first.size()))
                              : "";
        modules.push_back({first, second});
    }
    return modules;
}

std::vector<std::uint8_t> ScanTest::RecordsOf(std::initializer_list<std::string_view> files) {
    std::vector<std::uint8_t> bytes;
    for (std::string_view file : files) {
        halvgate::SafeModuleBytes record{};
        // The file name is streamed into the failure message. The zero-initialised record is
        // appended even when building fails, so the byte count still matches the number of files.
        EXPECT_TRUE(halvgate::MakeSafeModuleRecord(file, record)) << file;
        bytes.insert(bytes.end(), record.begin(), record.end());
    }
    return bytes;
}

}  // namespace guard_test
