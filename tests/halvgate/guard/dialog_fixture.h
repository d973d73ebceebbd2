// A fresh NT machine with the headless backend playing a script for one of the guard's dialogs,
// and access to the registry values the dialogs keep.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "tests/support/test_machine.h"
#include "tests/ui/script_run.h"
#include "ui/dialog.h"

namespace guard_test {

class GuardDialogTest : public ::testing::Test {
  protected:
    GuardDialogTest();
    ~GuardDialogTest() override;

    // Runs `dialog` modally with the script; returns the failures of the transcript ("" when
    // every step was played and every expectation held).
    std::string Run(ui::Dialog& dialog, std::string_view script);
    std::string Run(ui::Dialog& dialog, ui::headless::Script script);
    const std::string& Transcript() const { return transcript_; }

    void WriteNumber(const char* name, std::uint32_t value);
    void WriteText(const char* name, const std::string& value);
    std::optional<std::uint32_t> Number(const char* name);
    std::optional<std::string> Text(const char* name);
    std::string ProcessesLog() const;

    halvern_test::TestMachine pc;

  private:
    std::string transcript_;
};

}  // namespace guard_test
