// Which answers the NT driver keeps under each prompt and password action, and what a kept
// answer decides.
#include "sim/drivers/nt/remembered_answers.h"

#include <gtest/gtest.h>

namespace simnt {
namespace {

// A state with default header values, the given prompt and password actions, and two items whose
// third field is zero.
NtDriverState TwoItems(std::uint32_t promptAction, std::uint32_t passwordAction) {
    NtDriverState state;
    state.header.SetDefaults();
    state.header.SetPromptAction(promptAction);
    state.header.SetPasswordAction(passwordAction);
    state.items = {NtItem{"C:\\DATA\\*", 1, 0}, NtItem{"C:\\MORE\\*", 1, 0}};
    return state;
}

// A decision for the given item index with the verdict the driver would otherwise act on.
AccessDecision Asking(AccessVerdict verdict, std::size_t item) {
    return {verdict, item, "item restricts Read"};
}

// One prompt action and whether it keeps a Yes, a No, or both.
struct PromptCase {
    std::uint32_t action;
    bool keepsYes;
    bool keepsNo;
};

class PromptActions : public testing::TestWithParam<PromptCase> {};

// Each answer is tried on a fresh state: remembering reports whether it was kept, and recalling a
// kept answer gives Allow for Yes and Deny for No.
TEST_P(PromptActions, KeepOnlyTheAnswersTheyName) {
    const PromptCase c = GetParam();
    for (const bool yes : {true, false}) {
        // Password action 1 keeps nothing, so it cannot interfere with the prompt answers checked
        // here.
        NtDriverState state = TwoItems(c.action, 1);
        EXPECT_EQ(RememberPromptAnswer(state, 0, yes), yes ? c.keepsYes : c.keepsNo);
        const auto recalled = RecallAnswer(state, Asking(AccessVerdict::Prompt, 0));
        ASSERT_EQ(recalled.has_value(), yes ? c.keepsYes : c.keepsNo);
        if (recalled) {
            EXPECT_EQ(recalled->verdict, yes ? AccessVerdict::Allow : AccessVerdict::Deny);
        }
        // The other item, and a password question about the same item, still ask.
        EXPECT_FALSE(RecallAnswer(state, Asking(AccessVerdict::Prompt, 1)));
        EXPECT_FALSE(RecallAnswer(state, Asking(AccessVerdict::AskPassword, 0)));
    }
}

// 0 and 7 are values the dialog never writes: the driver then asks every time.
INSTANTIATE_TEST_SUITE_P(Values, PromptActions,
                         testing::Values(PromptCase{1, false, false}, PromptCase{2, true, false},
                                         PromptCase{3, false, true}, PromptCase{4, true, true},
                                         PromptCase{0, false, false}, PromptCase{7, false, false}));

TEST(RememberedAnswers, APasswordIsKeptPerItemOrForAllAndNeverForOtherActions) {
    // Under password action 2 the password is kept for item 1 only; remembering it again reports
    // nothing new.
    NtDriverState perItem = TwoItems(1, 2);
    EXPECT_TRUE(RememberPassword(perItem, 1));
    EXPECT_FALSE(RememberPassword(perItem, 1));  // nothing new
    EXPECT_TRUE(RecallAnswer(perItem, Asking(AccessVerdict::AskPassword, 1)));
    EXPECT_FALSE(RecallAnswer(perItem, Asking(AccessVerdict::AskPassword, 0)));

    // Under password action 3 a password given for item 0 decides item 1 as well.
    NtDriverState forAll = TwoItems(1, 3);
    EXPECT_TRUE(RememberPassword(forAll, 0));
    EXPECT_EQ(RecallAnswer(forAll, Asking(AccessVerdict::AskPassword, 1))->verdict,
              AccessVerdict::Allow);

    // Actions 1, 0 and 9 keep no password at all.
    for (const std::uint32_t action : {1u, 0u, 9u}) {
        NtDriverState always = TwoItems(1, action);
        EXPECT_FALSE(RememberPassword(always, 0));
        EXPECT_FALSE(RecallAnswer(always, Asking(AccessVerdict::AskPassword, 0)));
    }
}

TEST(RememberedAnswers, ForgettingClearsEverythingAndTheStateTextKeepsThem) {
    NtDriverState state = TwoItems(4, 2);
    RememberPromptAnswer(state, 0, false);
    RememberPromptAnswer(state, 1, true);
    RememberPassword(state, 1);
    state.passwordForAll = true;
    // The kept answers must survive a round trip through the state's text form.
    const NtDriverState read = NtDriverState::FromText(state.ToText());
    EXPECT_EQ(read.promptAnswers, state.promptAnswers);
    EXPECT_EQ(read.passwordItems, state.passwordItems);
    EXPECT_TRUE(read.passwordForAll);

    // Forgetting clears the prompt answers, the per-item passwords and the password for all.
    ForgetAnswers(state);
    EXPECT_TRUE(state.promptAnswers.empty());
    EXPECT_TRUE(state.passwordItems.empty());
    EXPECT_FALSE(state.passwordForAll);
    EXPECT_FALSE(RecallAnswer(state, Asking(AccessVerdict::Prompt, 0)));
}

// An answer kept under one setting does not decide once the header says otherwise, and an
// item index the list no longer has decides nothing.
TEST(RememberedAnswers, AKeptAnswerDecidesOnlyUnderASettingThatKeepsIt) {
    NtDriverState state = TwoItems(2, 1);
    RememberPromptAnswer(state, 0, true);
    // Prompt action 3 keeps only a No, so the Yes kept under action 2 no longer decides.
    state.header.SetPromptAction(3);
    EXPECT_FALSE(RecallAnswer(state, Asking(AccessVerdict::Prompt, 0)));
    state.header.SetPromptAction(2);
    // With the list emptied, index 0 no longer exists and decides nothing, and an answer for index
    // 5 is not kept.
    state.items.resize(0);
    EXPECT_FALSE(RecallAnswer(state, Asking(AccessVerdict::Prompt, 0)));
    EXPECT_FALSE(RememberPromptAnswer(state, 5, true));
}

}  // namespace
}  // namespace simnt
