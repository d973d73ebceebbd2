// Accesses played against a simulated NT machine with the suite installed: the decision, the
// hold with Halvask started in the machine (headless, answered by a script), the password.
#include "sim/drivers/nt/nt_access_attempt.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "common/driver_device.h"
#include "common/nt_protocol.h"
#include "common/password_codec.h"
#include "sim/drivers/nt/nt_driver_store.h"
#include "tests/support/test_machine.h"

namespace simnt {
namespace {

// Bits combined into the restricted set given to Protect: kRead alone restricts Read with action
// Disable; adding kPrompt asks the user, and adding kAskPassword asks for the on-the-fly password.
constexpr std::uint32_t kRead = 0x1;
constexpr std::uint32_t kPrompt = 0x40000;
constexpr std::uint32_t kAskPassword = 0x80000;
// The agent's path inside the simulated machine; ReplaceAgent writes a shell script there.
constexpr const char* kAgent = "C:\\Program Files\\Halvern\\halvask.exe";

// The agents started here inherit the environment: they run headless with the fixture's script
// and write their transcript into the fixture's file.
class NtAccessAttemptTest : public testing::Test {
  protected:
    // The agents started by an access inherit these variables, so the constructor sets them before
    // any test runs an access.
    NtAccessAttemptTest() {
        script_ = pc.Directory() / "agent.script";
        transcript_ = pc.Directory() / "agent.transcript";
        ::setenv("HALVERN_UI", "headless", 1);
        ::setenv("HALVERN_SCRIPT", script_.c_str(), 1);
        ::setenv("HALVERN_TRANSCRIPT", transcript_.c_str(), 1);
    }
    // The variables are removed again so later tests do not start headless agents with this
    // fixture's files.
    ~NtAccessAttemptTest() override {
        ::unsetenv("HALVERN_UI");
        ::unsetenv("HALVERN_SCRIPT");
        ::unsetenv("HALVERN_TRANSCRIPT");
    }

    // One item C:\DATA\*; the driver asks every time unless the actions say otherwise.
    void Protect(std::uint32_t restricted, bool protectionOn = true,
                 std::uint32_t promptAction = halvern::ConfigHeader::kPromptAlways,
                 std::uint32_t passwordAction = halvern::ConfigHeader::kPasswordAlways) {
        // Update hands the stored driver state to the lambda for editing and must report success.
        ASSERT_TRUE(NtDriverStore(pc.Directory()).Update([&](NtDriverState& state) {
            // The third field takes the complement of the restricted bits. Two items let the tests
            // check that an answer kept for C:\DATA\* does not cover C:\MORE\*.
            state.items = {NtItem{"C:\\DATA\\*", 1, ~restricted},
                           NtItem{"C:\\MORE\\*", 1, ~restricted}};
            state.protectionOn = protectionOn;
            state.header.SetPromptAction(promptAction);
            state.header.SetPasswordAction(passwordAction);
            return true;
        }));
    }

    void SetFlyPassword(const char* text) {
        ASSERT_TRUE(NtDriverStore(pc.Directory()).Update([&](NtDriverState& state) {
            // plain is 16 zero bytes; snprintf copies at most 15 characters plus a NUL, so Encode
            // always gets a zero-padded buffer.
            char plain[16] = {};
            std::snprintf(plain, sizeof plain, "%s", text);
            halvern::CPasswordCodec().Encode(plain, state.header.FlyPassword().data());
            // Without this flag an access asking for a password is denied even when the given one
            // matches, as AskPasswordComparesTheOnTheFlyPassword shows.
            state.header.SetFlyPasswordSet(1);
            return true;
        }));
    }

    // The driver reads the files again: the items and header the fixture put into its state
    // are replaced by those of the (missing) files, so the caller protects again.
    void Reload() {
        // SendCommand must return 1 for the reload command to count as done.
        EXPECT_EQ(halvern::CDriverDevice().SendCommand(halvern::IOCTL_HALVGATE_RELOAD_CONFIG), 1);
    }

    AccessOutcome Access(const char* operation, const char* path, const char* answer = "",
                         std::optional<std::string> password = std::nullopt,
                         std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
        // The answer is written to the script file the headless agent reads; an empty one suits
        // accesses where no prompt is expected.
        std::ofstream(script_) << answer;
        AccessRequest request;
        request.operation = FindAccessOperation(operation);
        request.path = path;
        request.timeout = timeout;
        std::string error;
        // The callback supplies the password an access asks for; nullopt stands for no password
        // given.
        const auto outcome =
            NtAccessAttempt(pc.Directory(), [&] { return password; }).Run(request, error);
        EXPECT_TRUE(outcome.has_value()) << error;
        // On failure the error is already recorded, and a default outcome is returned so the test
        // can go on.
        return outcome.value_or(AccessOutcome{});
    }

    std::string Transcript() const {
        std::ifstream in(transcript_);
        // Reads the whole transcript; a file that was never written gives an empty string.
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    NtSlot::State SlotState(std::uint32_t slot) {
        const auto state = NtDriverStore(pc.Directory()).Read();
        // If the store cannot be read, the slot is reported as Free.
        return state ? state->slots[slot].state : NtSlot::State::Free;
    }

    // Replaces the agent's launcher by a shell script.
    void ReplaceAgent(const std::string& body) {
        // The script is written into the machine and then made executable on the host, so starting
        // the agent runs it.
        pc.WriteFile(kAgent, "#!/bin/sh\n" + body + "\n");
        ::chmod(pc.HostPath(kAgent).c_str(), 0755);
    }

    halvern_test::TestMachine pc;
    std::filesystem::path script_;
    std::filesystem::path transcript_;
};

TEST_F(NtAccessAttemptTest, PromptIsAnsweredByTheUserAndTheSlotIsFreedAfterwards) {
    Protect(kRead | kPrompt);
    const AccessOutcome yes = Access("read", "C:\\DATA\\A.TXT", "answer yes\n");
    EXPECT_TRUE(yes.allowed) << yes.verdict;
    // rfind at position 0 checks that the verdict starts with this text; slot 0 is taken because
    // no other access is held.
    EXPECT_EQ(yes.verdict.rfind("allowed: the user answered Yes in slot 0", 0), 0u) << yes.verdict;
    EXPECT_NE(Transcript().find("\"Read access attempt by process EXPLORER.EXE on "
                                "C:\\\\DATA\\\\A.TXT. Continue ?\" \"Warning\" yesno warning"),
              std::string::npos)
        << Transcript();
    // With qtdrv.dll present the slot is freed once the answer is given; the next test removes the
    // file.
    EXPECT_EQ(SlotState(0), NtSlot::State::Free);

    const AccessOutcome no = Access("read", "C:\\DATA\\A.TXT", "answer no\n");
    EXPECT_FALSE(no.allowed) << no.verdict;
    EXPECT_EQ(SlotState(0), NtSlot::State::Free);
}

TEST_F(NtAccessAttemptTest, WithoutQtdrvTheAnsweredSlotStaysHeld) {
    // Without qtdrv.dll the answered access keeps its slot in the Answered state.
    pc.Remove("C:\\WINDOWS\\SYSTEM32\\qtdrv.dll");
    Protect(kRead | kPrompt);
    EXPECT_TRUE(Access("read", "C:\\DATA\\A.TXT", "answer yes\n").allowed);
    EXPECT_EQ(SlotState(0), NtSlot::State::Answered);
}

TEST_F(NtAccessAttemptTest, DisableDeniesWithoutPromptAndProtectionOffAllows) {
    Protect(kRead);
    const AccessOutcome denied = Access("read", "C:\\DATA\\A.TXT");
    EXPECT_FALSE(denied.allowed);
    EXPECT_EQ(denied.verdict, "denied: item C:\\DATA\\* restricts Read (action Disable)");
    EXPECT_FALSE(std::filesystem::exists(transcript_));  // no agent was started

    // The second argument switches protection off, so the restriction and the prompt no longer
    // apply.
    Protect(kRead | kPrompt, false);
    const AccessOutcome off = Access("read", "C:\\DATA\\A.TXT");
    EXPECT_TRUE(off.allowed);
    EXPECT_EQ(off.verdict, "allowed: protection is switched off");
    // Any other operation on the protected path is allowed as well.
    EXPECT_TRUE(Access("open", "C:\\DATA\\A.TXT").allowed);
}

TEST_F(NtAccessAttemptTest, AskPasswordComparesTheOnTheFlyPassword) {
    Protect(kRead | kAskPassword);
    EXPECT_FALSE(Access("read", "C:\\DATA\\A.TXT", "", "Secret").allowed);  // none set yet
    SetFlyPassword("Secret");
    EXPECT_TRUE(Access("read", "C:\\DATA\\A.TXT", "", "Secret").allowed);
    // The password comparison is case-sensitive, and a missing password denies too.
    EXPECT_FALSE(Access("read", "C:\\DATA\\A.TXT", "", "secret").allowed);
    EXPECT_FALSE(Access("read", "C:\\DATA\\A.TXT", "", std::nullopt).allowed);
}

// Prompt action 2 keeps a Yes for the item until the next reload; a No is asked again, and
// another item is asked on its own.
TEST_F(NtAccessAttemptTest, AYesKeptForAnItemIsNotAskedAgainUntilTheNextReload) {
    Protect(kRead | kPrompt, true, halvern::ConfigHeader::kPromptOnceForYes);
    // A No is not kept under this action, so the next access is asked again and answered Yes.
    EXPECT_FALSE(Access("read", "C:\\DATA\\A.TXT", "answer no\n").allowed);
    EXPECT_TRUE(Access("read", "C:\\DATA\\A.TXT", "answer yes\n").allowed);
    // The transcript is removed so that its absence after the next access proves no agent was
    // started.
    std::filesystem::remove(transcript_);
    // B.TXT falls under the same item C:\DATA\*, so the Yes kept for that item decides it.
    const AccessOutcome kept = Access("read", "C:\\DATA\\B.TXT");
    EXPECT_TRUE(kept.allowed);
    EXPECT_NE(kept.verdict.find("the user answered Yes for this item since the last reload "
                                "(prompt action 2: Prompt only once per protected file / folder "
                                "for Yes)"),
              std::string::npos)
        << kept.verdict;
    EXPECT_FALSE(std::filesystem::exists(transcript_));  // nobody was asked
    // C:\MORE\* is another item, so it is asked on its own and here answered No.
    EXPECT_FALSE(Access("read", "C:\\MORE\\C.TXT", "answer no\n").allowed);

    // The reload forgets the kept Yes and replaces the state's items and header, so Protect has to
    // run again before the next access asks once more.
    Reload();
    Protect(kRead | kPrompt, true, halvern::ConfigHeader::kPromptOnceForYes);
    EXPECT_FALSE(Access("read", "C:\\DATA\\A.TXT", "answer no\n").allowed);
    EXPECT_NE(Transcript().find("Continue ?\" \"Warning\" yesno warning"), std::string::npos)
        << Transcript();
}

TEST_F(NtAccessAttemptTest, ARightPasswordIsKeptAsThePasswordActionSaysUntilANewBoot) {
    // This password action keeps a right password for its item only.
    Protect(kRead | kAskPassword, true, halvern::ConfigHeader::kPromptAlways,
            halvern::ConfigHeader::kPasswordOncePerItem);
    SetFlyPassword("beta");
    // Neither a wrong password nor a missing one is kept, so both deny.
    EXPECT_FALSE(Access("read", "C:\\DATA\\A.TXT", "", "wrong").allowed);
    EXPECT_FALSE(Access("read", "C:\\DATA\\A.TXT", "", std::nullopt).allowed);
    EXPECT_TRUE(Access("read", "C:\\DATA\\A.TXT", "", "beta").allowed);
    // After the right password for C:\DATA\A.TXT, another file of the same item needs none.
    EXPECT_TRUE(Access("read", "C:\\DATA\\B.TXT", "", std::nullopt).allowed);
    // The other item is not covered and asks again.
    EXPECT_FALSE(Access("read", "C:\\MORE\\C.TXT", "", std::nullopt).allowed);

    // A new boot id counts as a new boot, which forgets the password kept before.
    pc.EditSettings([](winsim::MachineSettings& settings) { ++settings.bootId; });
    Protect(kRead | kAskPassword, true, halvern::ConfigHeader::kPromptAlways,
            halvern::ConfigHeader::kPasswordOnceForAll);
    SetFlyPassword("beta");
    EXPECT_FALSE(Access("read", "C:\\DATA\\A.TXT", "", std::nullopt).allowed);
    EXPECT_TRUE(Access("read", "C:\\MORE\\C.TXT", "", "beta").allowed);
    // The password given for C:\MORE\* now also opens C:\DATA\* without being asked.
    EXPECT_TRUE(Access("read", "C:\\DATA\\A.TXT", "", std::nullopt).allowed);
}

TEST_F(NtAccessAttemptTest, AnAgentThatDoesNotAnswerInTimeLeavesTheAccessHeld) {
    Protect(kRead | kPrompt);
    // The replaced agent sleeps two seconds, far beyond the 200 ms timeout below.
    ReplaceAgent("sleep 2");
    const AccessOutcome late =
        Access("read", "C:\\DATA\\A.TXT", "", std::nullopt, std::chrono::milliseconds(200));
    EXPECT_FALSE(late.allowed);
    // The verdict gives the 200 ms timeout in seconds, as 0.2 s.
    EXPECT_NE(late.verdict.find("no answer within 0.2 s"), std::string::npos) << late.verdict;
    // The unanswered access stays held: its slot is still Pending.
    EXPECT_EQ(SlotState(0), NtSlot::State::Pending);
}

TEST_F(NtAccessAttemptTest, AnAgentThatEndsWithoutAnsweringDenies) {
    Protect(kRead | kPrompt);
    // An agent that exits without answering ends the wait at once with a denial, and its exit code
    // is reported.
    ReplaceAgent("exit 3");
    const AccessOutcome gone = Access("read", "C:\\DATA\\A.TXT");
    EXPECT_FALSE(gone.allowed);
    EXPECT_NE(gone.verdict.find("the agent ended with exit code 3"), std::string::npos)
        << gone.verdict;
    EXPECT_EQ(SlotState(0), NtSlot::State::Free);
}

TEST_F(NtAccessAttemptTest, PathsThatNoRecordCanCarryAreRefused) {
    AccessRequest request;
    request.operation = FindAccessOperation("read");
    request.path = "C:\\" + std::string(256, 'x');
    std::string error;
    // The empty password callback is never used, since the path is refused first.
    EXPECT_FALSE(NtAccessAttempt(pc.Directory(), {}).Run(request, error).has_value());
    EXPECT_NE(error.find("at most 258"), std::string::npos) << error;
    // A UNC path is refused as well.
    request.path = "\\\\server\\share\\f";
    EXPECT_FALSE(NtAccessAttempt(pc.Directory(), {}).Run(request, error).has_value());
}

}  // namespace
}  // namespace simnt
