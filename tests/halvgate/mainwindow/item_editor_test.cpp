// The rights check boxes, the presets and the path field, driven as a user clicks them.
#include <gtest/gtest.h>

#include "tests/halvgate/mainwindow/main_window_fixture.h"

namespace halvgate_test {
namespace {

using ItemEditorTest = MainWindowTest;

TEST_F(ItemEditorTest, StartsWithDisableAndAddDisabledUntilAPathIsTyped) {
    // Typing an empty path turns Add off again, so Add follows the field's text and not just
    // whether it was ever typed in.
    const auto transcript = Run(R"(
expect checked IDC_ACTION_DISABLE
expect unchecked IDC_ACTION_PROMPT
expect disabled IDC_ADD_ITEM
expect disabled IDC_APPLY
expect disabled IDC_RELOAD
type IDC_PATH "C:\\X"
expect enabled IDC_ADD_ITEM
type IDC_PATH ""
expect disabled IDC_ADD_ITEM
click IDC_CLOSE
)");
    EXPECT_FALSE(transcript.HasFailures()) << transcript.ToText();
}

TEST_F(ItemEditorTest, WriteModifyAndAppendMoveTogether) {
    // Clicking either write box checks or unchecks both together.
    const auto transcript = Run(R"(
click IDC_RIGHT_WRITE_MODIFY
expect checked IDC_RIGHT_WRITE_MODIFY
expect checked IDC_RIGHT_WRITE_APPEND
click IDC_RIGHT_WRITE_MODIFY
expect unchecked IDC_RIGHT_WRITE_MODIFY
expect unchecked IDC_RIGHT_WRITE_APPEND
click IDC_RIGHT_WRITE_APPEND
expect checked IDC_RIGHT_WRITE_MODIFY
expect checked IDC_RIGHT_WRITE_APPEND
click IDC_RIGHT_WRITE_APPEND
expect unchecked IDC_RIGHT_WRITE_MODIFY
expect unchecked IDC_RIGHT_WRITE_APPEND
click IDC_CLOSE
)");
    EXPECT_FALSE(transcript.HasFailures()) << transcript.ToText();
}

TEST_F(ItemEditorTest, ReadOnlyThenOpenLocksTheRightsOpenImplies) {
    // Read Only checks a fixed set and leaves Open, Read, Execute and Invisible unchecked.
    // Checking Open then checks Read, both writes and Execute and disables them, and disables
    // Rename, Delete and Set Attribute. Unchecking Open enables Read and Execute again but leaves
    // Read checked.
    const auto transcript = Run(R"(
click IDC_PRESET_READ_ONLY
expect checked IDC_RIGHT_CREATE
expect unchecked IDC_RIGHT_OPEN
expect unchecked IDC_RIGHT_READ
expect checked IDC_RIGHT_WRITE_MODIFY
expect checked IDC_RIGHT_WRITE_APPEND
expect unchecked IDC_RIGHT_EXECUTE
expect checked IDC_RIGHT_RENAME
expect checked IDC_RIGHT_DELETE
expect checked IDC_RIGHT_SET_ATTRIBUTE
expect unchecked IDC_RIGHT_INVISIBLE
click IDC_RIGHT_OPEN
expect checked IDC_RIGHT_CREATE
expect enabled IDC_RIGHT_CREATE
expect enabled IDC_RIGHT_OPEN
expect enabled IDC_RIGHT_INVISIBLE
expect checked IDC_RIGHT_READ
expect disabled IDC_RIGHT_READ
expect checked IDC_RIGHT_WRITE_MODIFY
expect disabled IDC_RIGHT_WRITE_MODIFY
expect checked IDC_RIGHT_WRITE_APPEND
expect disabled IDC_RIGHT_WRITE_APPEND
expect checked IDC_RIGHT_EXECUTE
expect disabled IDC_RIGHT_EXECUTE
expect disabled IDC_RIGHT_RENAME
expect disabled IDC_RIGHT_DELETE
expect disabled IDC_RIGHT_SET_ATTRIBUTE
click IDC_RIGHT_OPEN
expect unchecked IDC_RIGHT_OPEN
expect checked IDC_RIGHT_READ
expect enabled IDC_RIGHT_READ
expect enabled IDC_RIGHT_EXECUTE
click IDC_CLOSE
)");
    EXPECT_FALSE(transcript.HasFailures()) << transcript.ToText();
}

TEST_F(ItemEditorTest, FullHiddenOnNtLeavesTheHiddenRecursiveUnchecked) {
    // Recursive is already hidden before the preset, and Full Hidden does not check it.
    const auto transcript = Run(R"(
expect hidden IDC_RIGHT_RECURSIVE
click IDC_PRESET_FULL_HIDDEN
expect checked IDC_RIGHT_CREATE
expect checked IDC_RIGHT_OPEN
expect checked IDC_RIGHT_READ
expect checked IDC_RIGHT_INVISIBLE
expect disabled IDC_RIGHT_READ
expect unchecked IDC_RIGHT_RECURSIVE
click IDC_CLOSE
)");
    EXPECT_FALSE(transcript.HasFailures()) << transcript.ToText();
}

TEST_F(ItemEditorTest, PresetsClearFirstAndLeaveTheActionAlone) {
    // Invisible Only unchecks the Open that No Access had checked, and every preset leaves Prompt
    // as it was. Clear after Full Hidden unchecks everything and enables Read again.
    const auto transcript = Run(R"(
click IDC_ACTION_PROMPT
click IDC_PRESET_NO_ACCESS
expect checked IDC_ACTION_PROMPT
expect checked IDC_RIGHT_OPEN
expect unchecked IDC_RIGHT_INVISIBLE
click IDC_PRESET_INVISIBLE_ONLY
expect unchecked IDC_RIGHT_OPEN
expect unchecked IDC_RIGHT_READ
expect enabled IDC_RIGHT_READ
expect checked IDC_RIGHT_INVISIBLE
expect checked IDC_ACTION_PROMPT
click IDC_PRESET_FULL_HIDDEN
click IDC_CLEAR
expect unchecked IDC_RIGHT_OPEN
expect unchecked IDC_RIGHT_READ
expect enabled IDC_RIGHT_READ
expect unchecked IDC_RIGHT_INVISIBLE
click IDC_CLOSE
)");
    EXPECT_FALSE(transcript.HasFailures()) << transcript.ToText();
}

TEST_F(ItemEditorTest, RowClickLoadsTheItemIntoTheEditor) {
    // Create, both writes, Rename, Delete and Set Attribute restricted with the action Ask
    // Password; a No Access item with Prompt.
    constexpr std::uint32_t kReadOnlyAskPassword =
        ~(0x20u | 0x4000 | 0x2 | 0x8 | 0x10 | 0x80 | 0x80000);
    WriteItemFile(
        {{"C:\\DOCS\\A.TXT", 1, kReadOnlyAskPassword}, {"C:\\DATA\\*", 0, kNoAccessPrompt}});
    // Row 1 shows Read checked and disabled, the state Open locks in. Row 0, with Open unchecked,
    // shows Read enabled, so loading a row also sets each box's enabled state.
    const auto transcript = Run(R"(
click-row IDC_ITEM_LIST 1
expect text IDC_PATH "C:\\DATA\\*"
expect checked IDC_ACTION_PROMPT
expect unchecked IDC_ACTION_DISABLE
expect checked IDC_RIGHT_OPEN
expect checked IDC_RIGHT_READ
expect disabled IDC_RIGHT_READ
expect unchecked IDC_RIGHT_INVISIBLE
expect enabled IDC_ADD_ITEM
click-row IDC_ITEM_LIST 0
expect text IDC_PATH "C:\\DOCS\\A.TXT"
expect checked IDC_ACTION_ASK_PASSWORD
expect unchecked IDC_RIGHT_OPEN
expect enabled IDC_RIGHT_READ
expect checked IDC_RIGHT_WRITE_MODIFY
expect checked IDC_RIGHT_WRITE_APPEND
expect checked IDC_RIGHT_CREATE
click IDC_CLOSE
)");
    EXPECT_FALSE(transcript.HasFailures()) << transcript.ToText();
}

TEST_F(ItemEditorTest, BothActionBitsClearShowPromptAndAskPasswordAndSurviveModifyAndSort) {
    // Read restricted, with both action bits clear: the action cell can say only "Prompt".
    constexpr std::uint32_t kBothActions = 0xFFF3FFFE;
    WriteItemFile({{"C:\\B", 1, kBothActions}, {"C:\\A", 1, kNothingRestricted}});
    // Sorting on column 0 puts C:\A first, so C:\B moves to row 1. Clicking row 0 in between
    // proves that the action buttons are reloaded and do not merely keep their last state.
    auto script = Steps(R"(
expect cell IDC_ITEM_LIST 0 2 Prompt
column IDC_ITEM_LIST 0
expect cell IDC_ITEM_LIST 1 0 "C:\\B"
click-row IDC_ITEM_LIST 1
expect checked IDC_ACTION_PROMPT
expect checked IDC_ACTION_ASK_PASSWORD
expect unchecked IDC_ACTION_DISABLE
expect checked IDC_RIGHT_READ
click-row IDC_ITEM_LIST 0
expect checked IDC_ACTION_DISABLE
expect unchecked IDC_ACTION_ASK_PASSWORD
click-row IDC_ITEM_LIST 1
)");
    // ModifySelectedItem is called directly, with no button click, to store the selected row back
    // from the editor.
    script.Call([](ui::Dialog& dialog) { Window(dialog).ModifySelectedItem(); });
    script.Append(R"(
expect cell IDC_ITEM_LIST 1 2 Prompt
click IDC_APPLY
answer ok
click IDC_CLOSE
)");
    const auto transcript = Run(script);
    EXPECT_FALSE(transcript.HasFailures()) << transcript.ToText();
    // The file follows the sorted list order, the reverse of how it was written, and C:\B keeps
    // its value after the modify.
    EXPECT_EQ(ReadItemFile(), (std::vector<FileItem>{{"C:\\A", 1, kNothingRestricted},
                                                     {"C:\\B", 1, kBothActions}}));
}

}  // namespace
}  // namespace halvgate_test
