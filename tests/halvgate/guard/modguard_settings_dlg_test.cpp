/*
 * Tests the Modguard settings dialog through scripted runs and the registry values it keeps under
 * the service key. The checks cover which action button opens selected for each stored value and
 * which options enable Apply. They also cover how the logging controls enable and disable, the
 * question on leaving with changes, the success box shown even when registry writes fail, and the
 * View and Del log buttons.
 */
#include "halvgate/guard/modguard_settings_dlg.h"

#include <gtest/gtest.h>

#include "common/registry_keys.h"
#include "platform/sim/fault_injecting_system.h"
#include "tests/halvgate/guard/dialog_fixture.h"

namespace guard_test {
namespace {

namespace reg = halvern::reg;
using halvgate::ModguardSettingsDialog;

class ModguardSettingsTest : public GuardDialogTest {};

TEST_F(ModguardSettingsTest, OpensWithTheStoredActionAndApplyStoresItsChoice) {
    struct Case {
        std::optional<std::uint32_t> stored;
        const char* selected;
        std::uint32_t applied;
    };
    // Missing, 0 or 1 open on Fail it, and Apply stores 1. Values 2 and 3 open on Prompt, and
    // Apply stores 2.
    const Case cases[] = {{std::nullopt, "IDC_FAIL_IT", 1},
                          {0, "IDC_FAIL_IT", 1},
                          {1, "IDC_FAIL_IT", 1},
                          {2, "IDC_PROMPT", 2},
                          {3, "IDC_PROMPT", 2}};
    // All cases share one machine and nothing is deleted, so the missing case must come first and
    // each later case writes its value before opening.
    for (const Case& c : cases) {
        if (c.stored) {
            WriteNumber(reg::kActionOnMaliciousAccess, *c.stored);
        }
        ModguardSettingsDialog dialog;
        const std::string other =
            std::string(c.selected) == "IDC_FAIL_IT" ? "IDC_PROMPT" : "IDC_FAIL_IT";
        // Protect autorun is clicked only to enable Apply. Apply then shows the information box
        // and is disabled again.
        EXPECT_EQ(Run(dialog,
                      "expect dialog 146\nexpect dialog \"Modguard Setting\"\n"
                      "expect checked " +
                          std::string(c.selected) + "\n" + "expect unchecked " + other +
                          "\nexpect disabled IDC_APPLY\n"
                          "click IDC_PROTECT_AUTORUN\nclick IDC_APPLY\n"
                          "answer ok\nexpect message \"Changes have been applied\" "
                          "Information\nexpect disabled IDC_APPLY\nclick IDC_CLOSE\n"),
                  "")
            << Transcript();
        EXPECT_EQ(Number(reg::kActionOnMaliciousAccess), c.applied);
    }
}

TEST_F(ModguardSettingsTest, LoggingEnablesThePathButViewAndDelFollowTheText) {
    WriteNumber(reg::kLogToFile, 1);
    WriteText(reg::kLogFileName, "C:\\LOGS\\guard.log");
    ModguardSettingsDialog dialog;
    // Unchecking logging disables the path and Browse, while View and Del stay enabled as long as
    // the path text is not empty. Clearing the text disables them.
    EXPECT_EQ(Run(dialog,
                  "expect checked IDC_LOG_TO_FILE\nexpect text IDC_LOG_PATH C:\\LOGS\\guard.log\n"
                  "expect enabled IDC_LOG_PATH\nexpect enabled IDC_BROWSE_LOG\n"
                  "uncheck IDC_LOG_TO_FILE\n"
                  "expect disabled IDC_LOG_PATH\nexpect disabled IDC_BROWSE_LOG\n"
                  "expect enabled IDC_VIEW_LOG\nexpect enabled IDC_DELETE_LOG\n"
                  "expect enabled IDC_APPLY\nclick IDC_APPLY\nanswer ok\n"
                  "check IDC_LOG_TO_FILE\ntype IDC_LOG_PATH \"\"\n"
                  "expect disabled IDC_VIEW_LOG\nexpect disabled IDC_DELETE_LOG\n"
                  "escape\nanswer no\n"),
              "")
        << Transcript();
    // Apply stored the path although logging was off; the later edit was not applied.
    EXPECT_EQ(Number(reg::kLogToFile), 0u);
    EXPECT_EQ(Text(reg::kLogFileName), "C:\\LOGS\\guard.log");
}

TEST_F(ModguardSettingsTest, OptionsThatAreNotStoredMarkChangedButStayUnstored) {
    ModguardSettingsDialog dialog;
    // Permanently and Keep response leave Apply disabled, while the two protection boxes enable
    // it. The second dialog shows that none of the three was stored.
    EXPECT_EQ(Run(dialog,
                  // "permanently" and the other options below the groups change nothing.
                  "click IDC_PERMANENTLY\nclick IDC_KEEP_RESPONSE\nexpect disabled IDC_APPLY\n"
                  "expect checked IDC_FAIL_IT\n"
                  "click IDC_PROTECT_FILE_ACCESS\nclick IDC_PROTECT_INI_FILES\n"
                  "expect enabled IDC_APPLY\nclick IDC_APPLY\nanswer ok\nclick IDC_CLOSE\n"),
              "")
        << Transcript();
    EXPECT_EQ(Number(reg::kActionOnMaliciousAccess), 1u);
    EXPECT_EQ(Number(reg::kLogToFile), 0u);
    // With no path typed, Apply stores the log name as an empty string, so Text gives "" rather
    // than nullopt.
    EXPECT_EQ(Text(reg::kLogFileName), "");
    ModguardSettingsDialog again;
    EXPECT_EQ(Run(again,
                  "expect unchecked IDC_PROTECT_FILE_ACCESS\n"
                  "expect unchecked IDC_PROTECT_INI_FILES\nexpect unchecked IDC_PERMANENTLY\n"
                  "click IDC_CLOSE\n"),
              "");
}

TEST_F(ModguardSettingsTest, LeavingWithChangesAsks) {
    ModguardSettingsDialog dialog;
    const char* question =
        "expect message \"Changes had been made. Apply before leaving ?\" Warning\n";
    // Cancel on the leave question keeps the dialog and its change. Closing again and answering no
    // discards the change, so nothing is stored.
    EXPECT_EQ(
        Run(dialog, std::string("click IDC_PROMPT\nclick IDC_CLOSE\nanswer cancel\n") + question +
                        "expect dialog 146\nexpect checked IDC_PROMPT\nexpect enabled "
                        "IDC_APPLY\nclose\nanswer no\n"),
        "")
        << Transcript();
    EXPECT_FALSE(Number(reg::kActionOnMaliciousAccess).has_value());
    ModguardSettingsDialog again;
    // Escape with changes asks the same question. Answering yes applies, the applied box is
    // answered ok, and Prompt is stored as 2.
    EXPECT_EQ(Run(again, std::string("click IDC_PROMPT\nescape\nanswer yes\nanswer ok\n")), "")
        << Transcript();
    EXPECT_EQ(Number(reg::kActionOnMaliciousAccess), 2u);
}

TEST_F(ModguardSettingsTest, FailedRegistryWritesStillSayApplied) {
    winsim::FaultInjectingSystem faults(pc.System());
    win::ScopedSystem faulty(faults);
    // Every registry write through faults fails, yet the dialog still reports the changes as
    // applied.
    faults.FailRegistryWrite("*");
    ModguardSettingsDialog dialog;
    EXPECT_EQ(Run(dialog,
                  "click IDC_PROMPT\nclick IDC_APPLY\nanswer ok\n"
                  "expect message \"Changes have been applied\" Information\n"
                  "click IDC_CLOSE\n"),
              "")
        << Transcript();
    // Faults are cleared first, so Number reads the real registry and finds no value.
    faults.Clear();
    EXPECT_FALSE(Number(reg::kActionOnMaliciousAccess).has_value());
}

TEST_F(ModguardSettingsTest, ViewOpensNotepadAndDelAsksBeforeDeleting) {
    pc.WriteFile("C:\\LOGS\\guard.log", "a line\r\n");
    ModguardSettingsDialog dialog;
    // Browse is answered with a file. Del answered no keeps the file, while yes deletes it and
    // leaves the path text. The third Del finds no file and shows no box.
    EXPECT_EQ(Run(dialog,
                  "check IDC_LOG_TO_FILE\nclick IDC_BROWSE_LOG\nanswer-file C:\\LOGS\\guard.log\n"
                  "expect text IDC_LOG_PATH C:\\LOGS\\guard.log\nexpect enabled IDC_APPLY\n"
                  "click IDC_VIEW_LOG\n"
                  "click IDC_DELETE_LOG\nanswer no\n"
                  "expect message \"Are you sure to delete log file C:\\\\LOGS\\\\guard.log ?\" "
                  "Warning\n"
                  "click IDC_DELETE_LOG\nanswer yes\n"
                  "expect text IDC_LOG_PATH C:\\LOGS\\guard.log\n"
                  "click IDC_DELETE_LOG\nanswer yes\n"  // already gone: nothing is said
                  "escape\nanswer no\n"),
              "")
        << Transcript();
    // Notepad ran (and ended) before the dialog went on: its start is recorded.
    EXPECT_EQ(ProcessesLog(), "notepad\tC:\\WINDOWS\\notepad.exe\tC:\\LOGS\\guard.log\n");
    EXPECT_FALSE(pc.Exists("C:\\LOGS\\guard.log"));
}

}  // namespace
}  // namespace guard_test
