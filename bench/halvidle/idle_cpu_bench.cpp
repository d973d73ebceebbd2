// Halvidle's load while it idles: a machine is made and booted with `halvern-machine`, and the
// CPU time the kernel accounts to the running Halvidle process (/proc/PID/schedstat, else the
// user and system ticks of /proc/PID/stat) is taken over SECONDS of wall time (default 60).
// The goal is at most 0.5 % of one core; the exit code is 1 when it is missed.
//
//     build/bin/halvidle_idle_cpu_bench [SECONDS]
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

constexpr double kGoalPercent = 0.5;

fs::path BinDirectory() {
    char buffer[4096];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) {
        return fs::current_path();
    }
    buffer[n] = '\0';
    return fs::path(buffer).parent_path();
}

int Run(const std::string& command) {
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The CPU time the kernel accounts to a process, in nanoseconds.
std::optional<double> CpuNanoseconds(long pid) {
    std::ifstream schedstat("/proc/" + std::to_string(pid) + "/schedstat");
    double onCpu = 0;
    if (schedstat >> onCpu) {
        return onCpu;
    }
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    std::getline(stat, text);
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos) {
        return std::nullopt;
    }
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    double ticks = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14 || i == 15) {
            ticks += std::strtod(field.c_str(), nullptr);
        }
    }
    return ticks * 1e9 / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

}  // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::strtod(argv[1], nullptr) : 60.0;
    if (!(seconds > 0)) {
        std::fprintf(stderr, "usage: %s [SECONDS]\n", argv[0]);
        return 2;
    }
    std::string pattern = (fs::temp_directory_path() / "halvern-idle-bench-XXXXXX").string();
    const fs::path dir = ::mkdtemp(pattern.data());
    const std::string tool = "HALVERN_MACHINE='" + (dir / "machine").string() + "' '" +
                             (BinDirectory() / "halvern-machine").string() + "'";
    int result = 1;
    if (Run(tool + " init > /dev/null") == 0 && Run(tool + " boot > /dev/null") == 0) {
        std::ifstream record(dir / "machine" / "session" / "halvidle");
        long pid = 0;
        record >> pid;
        const auto start = std::chrono::steady_clock::now();
        const std::optional<double> before = pid > 0 ? CpuNanoseconds(pid) : std::nullopt;
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        const std::optional<double> after = pid > 0 ? CpuNanoseconds(pid) : std::nullopt;
        const double wall =
            std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start)
                .count();
        if (before && after) {
            const double percent = (*after - *before) / wall * 100.0;
            std::printf(
                "Halvidle (pid %ld) idle for %.1f s: %.3f ms of CPU, %.4f %% of one core "
                "(goal: at most %.1f %%)\n",
                pid, wall / 1e9, (*after - *before) / 1e6, percent, kGoalPercent);
            result = percent <= kGoalPercent ? 0 : 1;
        } else {
            std::fprintf(stderr, "halvidle_idle_cpu_bench: Halvidle's CPU time cannot be read\n");
        }
        Run(tool + " shutdown > /dev/null");
    } else {
        std::fprintf(stderr, "halvidle_idle_cpu_bench: the machine could not be made and booted\n");
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
    return result;
}
