// The protected items window on a simulated NT machine with its driver: the time from the
// start of the program's window to its first shown state, and the time of Apply, for item
// lists of 0, 500 and 5,000 items.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "common/nt_protocol.h"
#include "halvgate/mainwindow/protected_items_dlg.h"
#include "halvgate/mainwindow/protected_items_dlg_ids.h"
#include "halvgate/res/halvgate_resources.h"
#include "tests/support/test_machine.h"
#include "ui/backend.h"
#include "ui/headless/headless_backend.h"
#include "ui/headless/script.h"

namespace {

using Clock = std::chrono::steady_clock;

// An item file of `count` No Access items in the machine's Windows folder.
void WriteItems(const halvern_test::TestMachine& pc, int count) {
    // The file holds the default config header followed by one 402-byte record per item, so a
    // count of 0 writes the header alone.
    halvern::ConfigHeader header;
    header.SetDefaults();
    std::string bytes(header.bytes.begin(), header.bytes.end());
    for (int i = 0; i < count; ++i) {
        std::string record(402, '\0');
        const std::string path = "C:\\DATA\\FILE" + std::to_string(i) + ".TXT";
        // The path fills the record's first bytes, and every other byte up to offset 384 stays
        // zero.
        record.replace(0, path.size(), path);
        record[384] = 1;
        const std::uint32_t mask = 0xFFFF3F04;
        // The mask goes into bytes 386 to 389 low byte first, so byte 386 gets 0x04 and byte 389
        // gets 0xFF.
        for (int b = 0; b < 4; ++b) {
            record[static_cast<std::size_t>(386 + b)] = static_cast<char>((mask >> (8 * b)) & 0xFF);
        }
        bytes += record;
    }
    pc.WriteFile("C:\\WINDOWS\\DO2000IF.CFG", bytes);
}

void RunWindow(const ui::headless::Script& script) {
    ui::headless::HeadlessBackend backend(script);
    // Declared after the backend, so it is destroyed first and the backend is uninstalled before
    // it goes away.
    const ui::ScopedBackend installed(backend);
    halvgate::CProtectedItemsDlg window;
    window.DoModal();
}

void StartUpToFirstShownWindow(benchmark::State& state) {
    halvern_test::TestMachine pc;
    // Resources and the item file are set up once, outside the timed loop, so every iteration
    // opens the window on the same file.
    halvgate::RegisterHalvgateResources();
    WriteItems(pc, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Clock::time_point shown;
        ui::headless::Script script;
        // The callback stamps the clock when the script reaches it. Only the span from start to
        // that stamp is reported, so the closing "escape" and the teardown are not counted.
        script.Call([&](ui::Dialog&) { shown = Clock::now(); });
        script.Append("escape");
        const Clock::time_point start = Clock::now();
        RunWindow(script);
        state.SetIterationTime(std::chrono::duration<double>(shown - start).count());
    }
}

void Apply(benchmark::State& state) {
    halvern_test::TestMachine pc;
    halvgate::RegisterHalvgateResources();
    WriteItems(pc, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        double seconds = 0;
        ui::headless::Script script;
        script.Call([&](ui::Dialog& dialog) {
            // This is a reference cast, so it throws std::bad_cast if the scripted dialog is of
            // another type.
            auto& window = dynamic_cast<halvgate::CProtectedItemsDlg&>(dialog);
            window.SetChangesPending();
            window.RefreshApplyButtons();
            // Changes are marked pending and the Apply buttons refreshed before timing starts, so
            // only the click itself is measured.
            const Clock::time_point start = Clock::now();
            dialog.UserClick(halvgate::protected_items_dlg::IDC_APPLY);
            seconds = std::chrono::duration<double>(Clock::now() - start).count();
        });
        script.Append("answer ok\nescape");
        RunWindow(script);
        state.SetIterationTime(seconds);
    }
}

// With UseManualTime the reported time is the value given to SetIterationTime, not the loop's wall
// time. Each Arg arrives as state.range(0), the item count.
BENCHMARK(StartUpToFirstShownWindow)
    ->Arg(0)
    ->Arg(500)
    ->Arg(5000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(Apply)->Arg(0)->Arg(500)->Arg(5000)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
