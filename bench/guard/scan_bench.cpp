// Times the safe-module scan on a synthetic tree on drive C: of a fresh simulated PC and sets
// the figures against the host's tools on the same data in the same run:
//
//   full scan + sort            <= 2.0 x  find C -type f ( -iname '*.exe' -o -iname '*.com' )
//   add mode, 100,000 records   <= 1.2 x  the full scan + sort
//   SortAndCompact of 1,000,000 <= 1.5 x  sort -u of the same names; peak memory <= 2.5 x file
//
// Usage: guard_scan_bench [--files N] [--folders N] [--existing N] [--records N]
// (defaults 200000, 20000, 100000, 1000000). The sort runs in a child process of its own
// (guard_scan_bench --sort-only MACHINE FILE) so that its peak memory is its own.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "halvgate/guard/safe_module_name.h"
#include "halvgate/guard/safe_module_scanner.h"
#include "platform/sim/sim_system.h"
#include "tests/support/test_machine.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
constexpr const char* kSafeMod = "C:\\Program Files\\Halvern\\SAFEMOD.CFG";

double Since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Runs a shell command line; its wall time in seconds.
double TimeShell(const std::string& command) {
    const auto start = Clock::now();
    if (std::system(command.c_str()) != 0) {
        std::fprintf(stderr, "failed: %s\n", command.c_str());
    }
    return Since(start);
}

void Touch(const fs::path& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd >= 0) {
        ::close(fd);
    }
}

// `files` files in `folders` folders (F###\S### pairs) under C:\TREE; every 20th file is a
// program, its name one of 3000 so that names repeat across folders, in varying letter case.
std::size_t MakeTree(const fs::path& drive, long files, long folders) {
    std::size_t programs = 0;
    const long perFolder = std::max(1L, files / std::max(1L, folders));
    const long tops = std::max(1L, folders / 100);
    long made = 0;
    for (long f = 0; f < folders; ++f) {
        const fs::path folder =
            drive / "TREE" / ("F" + std::to_string(f % tops)) / ("S" + std::to_string(f / tops));
        fs::create_directories(folder);
        for (long i = 0; i < perFolder && made < files; ++i, ++made) {
            std::string name;
            if (made % 20 == 0) {
                const long n = (made / 20) % 3000;
                name = (n % 3 == 0   ? "Prog"
                        : n % 3 == 1 ? "PROG"
                                     : "prog") +
                       std::to_string(n) + (n % 2 == 0 ? ".exe" : ".COM");
                ++programs;
            } else {
                name = "doc" + std::to_string(made) + ".txt";
            }
            Touch(folder / name);
        }
    }
    return programs;
}

// `count` records of distinct names "M" + number (with every tenth name twice), shuffled; the
// same names one per line into `names`.
void WriteRecords(const fs::path& file, const fs::path* names, long count, unsigned seed) {
    std::vector<long> numbers;
    numbers.reserve(static_cast<std::size_t>(count));
    for (long i = 0; i < count; ++i) {
        numbers.push_back(i % 10 == 9 ? i - 1 : i);
    }
    std::shuffle(numbers.begin(), numbers.end(), std::mt19937(seed));
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    std::ofstream text;
    if (names != nullptr) {
        text.open(*names, std::ios::trunc);
    }
    for (long n : numbers) {
        const std::string name = "M" + std::to_string(1000000 + n);
        halvgate::SafeModuleBytes record{};
        halvgate::MakeSafeModuleRecord(name + ".exe", record);
        out.write(reinterpret_cast<const char*>(record.data()), record.size());
        if (names != nullptr) {
            text << name << '\n';
        }
    }
}

int SortOnly(const char* machineDir, const char* file) {
    std::string error;
    auto machine = winsim::Machine::Open(machineDir, error);
    if (!machine) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 10;
    }
    winsim::SimSystem system(std::move(*machine));
    const win::ScopedSystem installed(system);
    return halvgate::SafeModuleScanner().SortAndCompact(file);
}

// Runs the sort in a child; wall seconds and the child's peak resident memory in bytes.
bool SortInChild(const char* self, const fs::path& machineDir, double& seconds, long& peakBytes) {
    std::vector<std::string> args = {self, "--sort-only", machineDir.string(), kSafeMod};
    std::vector<char*> argv;
    for (std::string& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    const auto start = Clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv.data(), environ) != 0) {
        return false;
    }
    int status = 0;
    rusage usage{};
    if (::wait4(pid, &status, 0, &usage) != pid) {
        return false;
    }
    seconds = Since(start);
    peakBytes = usage.ru_maxrss * 1024L;
    return WIFEXITED(status) && WEXITSTATUS(status) == 1;
}

void Goal(const char* what, double ratio, double limit) {
    std::printf("  %-44s %6.2fx  (goal <= %.1fx: %s)\n", what, ratio, limit,
                ratio <= limit ? "met" : "NOT MET");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--sort-only") == 0) {
        return SortOnly(argv[2], argv[3]);
    }
    long files = 200000, folders = 20000, existing = 100000, records = 1000000;
    for (int i = 1; i + 1 < argc; i += 2) {
        const long value = std::atol(argv[i + 1]);
        if (std::strcmp(argv[i], "--files") == 0) {
            files = value;
        } else if (std::strcmp(argv[i], "--folders") == 0) {
            folders = value;
        } else if (std::strcmp(argv[i], "--existing") == 0) {
            existing = value;
        } else if (std::strcmp(argv[i], "--records") == 0) {
            records = value;
        } else {
            std::fprintf(stderr, "unknown option %s\n", argv[i]);
            return 2;
        }
    }
    halvern_test::TestMachine pc;
    const fs::path drive = pc.HostPath("C:\\");
    const fs::path safeMod = pc.HostPath(kSafeMod);
    std::printf("tree: %ld files in %ld folders on C: ... ", files, folders);
    std::fflush(stdout);
    const std::size_t programs = MakeTree(drive, files, folders);
    std::printf("%zu programs\n", programs);

    const double find = TimeShell("find '" + drive.string() +
                                  "' -type f \\( -iname '*.exe' -o -iname '*.com' \\) > /dev/null");
    bool stop = false;
    halvgate::SafeModuleScanner scanner;
    fs::remove(safeMod);
    auto start = Clock::now();
    const int scanned =
        scanner.ScanDrive(kSafeMod, 3, stop, halvgate::SafeModuleScanner::kModeFull);
    const int sorted = scanner.SortAndCompact(kSafeMod);
    const double full = Since(start);
    const auto kept = fs::file_size(safeMod) / 103;

    WriteRecords(safeMod, nullptr, existing, 1);
    start = Clock::now();
    const int added = scanner.ScanDrive(kSafeMod, 3, stop, halvgate::SafeModuleScanner::kModeAdd);
    const int sortedAdd = scanner.SortAndCompact(kSafeMod);
    const double add = Since(start);

    const fs::path names = pc.Directory() / "names.txt";
    WriteRecords(safeMod, &names, records, 2);
    const auto fileBytes = static_cast<double>(fs::file_size(safeMod));
    const double sortU = TimeShell("sort -u '" + names.string() + "' > /dev/null");
    double sortSeconds = 0;
    long peak = 0;
    const bool sortOk = SortInChild(argv[0], pc.Directory(), sortSeconds, peak);

    std::printf("results (scan %d, sort %d, add %d/%d, big sort %s), %llu modules kept\n", scanned,
                sorted, added, sortedAdd, sortOk ? "ok" : "FAILED",
                static_cast<unsigned long long>(kept));
    std::printf("  find                        %8.3f s\n", find);
    std::printf("  full scan + sort            %8.3f s\n", full);
    std::printf("  add mode (%ld existing) %8.3f s\n", existing, add);
    std::printf("  sort -u (%ld names)      %8.3f s  (LC_ALL=%s)\n", records, sortU,
                std::getenv("LC_ALL") ? std::getenv("LC_ALL") : "");
    std::printf("  SortAndCompact              %8.3f s, peak %.1f MB for a %.1f MB file\n",
                sortSeconds, static_cast<double>(peak) / 1e6, fileBytes / 1e6);
    Goal("full scan + sort / find", full / find, 2.0);
    Goal("add mode / full scan + sort", add / full, 1.2);
    Goal("SortAndCompact / sort -u", sortSeconds / sortU, 1.5);
    Goal("SortAndCompact peak memory / file size", static_cast<double>(peak) / fileBytes, 2.5);
    return 0;
}
