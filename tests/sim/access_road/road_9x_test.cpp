// The road on a Windows 9x machine, run as a person runs it from the shell: the machine is made
// with `halvern-machine init --family 9x`, Halvgate (headless) protects C:\DATA\* in the 9x
// driver's table and closes, `show` lists the record, a Halvgate started while the session is
// held is refused with the driver's answer, and `access` follows the item's Recursive flag.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "common/driver_device.h"
#include "common/vxd_protocol.h"
#include "platform/sim/sim_system.h"
#include "tests/support/shell_machine_test.h"

namespace {

namespace fs = std::filesystem;

class Road9x : public halvern_test::ShellMachineTest {
  protected:
    Road9x() : ShellMachineTest("halvern-road9x", "--family 9x") {}

    // Plays Halvgate headless with `script`; its transcript.
    std::string Halvgate(const std::string& name, const std::string& script) const {
        Shell(Headless(name, script) + " " + Program("halvgate") + " > /dev/null 2>&1");
        return Transcript(name);
    }
    nlohmann::json Show() const {
        const fs::path out = dir_ / "show.json";
        EXPECT_EQ(Shell(Tool() + " show --json > " + halvern_test::ShellQuoted(out.string())), 0);
        return nlohmann::json::parse(halvern_test::ReadHostFile(out), nullptr, false);
    }
    int Access(const std::string& path) const {
        return Shell(Tool() + " access read " + halvern_test::ShellQuoted(path) + " > /dev/null");
    }

    // Takes (or, with lock 0, releases) the driver's session under `name` from this process,
    // as an open Halvgate holds it.
    void Session(std::uint8_t lock, const std::string& name) const {
        std::string error;
        auto machine = winsim::Machine::Open(machine_, error);
        ASSERT_TRUE(machine.has_value()) << error;
        winsim::SimSystem system(std::move(*machine));
        const win::ScopedSystem installed(system);
        std::uint8_t in[halvern::kVxdUserAndByteSize] = {lock};
        halvern::PutText(in, 1, halvern::kVxdUserNameSize, halvern::kVxdUserNameSize - 1, name);
        std::uint8_t reply = 0;
        ASSERT_EQ(halvern::CDriverDevice().CallDevice(
                      halvern::kVxdDeviceName, halvern::NOLX_SET_SESSION, in, sizeof in, &reply, 1),
                  1);
        ASSERT_EQ(reply, 1);
    }
};

TEST_F(Road9x, ProtectShowRefuseAndAccessFollowingTheRecursiveFlag) {
    const std::string added = Halvgate("add", R"(expect dialog 102
type IDC_PATH "C:\\DATA\\*"
click IDC_PRESET_NO_ACCESS
expect unchecked IDC_RIGHT_RECURSIVE
click IDC_ADD_ITEM
click IDC_APPLY
answer ok
click IDC_CLOSE
)");
    EXPECT_EQ(added.find("FAIL"), std::string::npos) << added;

    const nlohmann::json shown = Show();
    ASSERT_EQ(shown["items"].size(), 1u) << shown.dump(2);
    const auto& item = shown["items"][0];
    EXPECT_EQ(item["number"], 1);
    EXPECT_EQ(item["drive"], 3);
    EXPECT_EQ(item["path"], "\\DATA\\*");
    EXPECT_EQ(item["status"], 1);
    EXPECT_EQ(item["mask"], 0x13804) << "No Access, visible, not recursive, Disable";
    EXPECT_EQ(item["row"]["Recursive"], "No");
    EXPECT_EQ(shown["protectionOn"], true) << "Close switched it back on";
    EXPECT_EQ(shown["session"]["inUse"], false);
    EXPECT_EQ(shown["monitor"], 0);

    EXPECT_EQ(Access("C:\\DATA\\A.TXT"), 1);
    EXPECT_EQ(Access("C:\\DATA\\SUB\\B.TXT"), 0);

    // While another monitor holds the session, Halvgate is refused with the driver's answer.
    Session(1, "");
    std::string refused = Halvgate("refused", "answer ok\n");
    EXPECT_NE(refused.find("Sorry, session is in use or Halvern is not active."), std::string::npos)
        << refused;
    Session(1, "desk");
    refused = Halvgate("locked", "answer ok\n");
    EXPECT_NE(refused.find("Sorry, session is locked by desk"), std::string::npos) << refused;
    Session(0, "desk");

    // Recursive on: the sub-folder is covered too.
    const std::string recursive = Halvgate("recursive", R"(expect dialog 102
click IDC_DELETE_ALL
type IDC_PATH "C:\\DATA\\*"
click IDC_PRESET_NO_ACCESS
click IDC_RIGHT_RECURSIVE
click IDC_ADD_ITEM
expect cell IDC_ITEM_LIST 0 3 Yes
click IDC_APPLY
answer ok
click IDC_CLOSE
)");
    EXPECT_EQ(recursive.find("FAIL"), std::string::npos) << recursive;
    EXPECT_EQ(Access("C:\\DATA\\SUB\\B.TXT"), 1);
}

}  // namespace
