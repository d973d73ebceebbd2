// What Halvgate writes, the driver reloads and `halvern-machine show` reports; `config dump`
// decodes the same file.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

#include "common/driver_device.h"
#include "common/item_columns.h"
#include "common/item_row_converter.h"
#include "common/nt_protocol.h"
#include "common/vector_item_rows.h"
#include "halvgate/config/config_file.h"
#include "tests/support/test_machine.h"

namespace {

using halvern_test::TestMachine;

struct ToolRun {
    int status = -1;
    std::string output;
};

// Runs the halvern-machine tool through the shell with HALVERN_MACHINE set to the test machine's
// directory and stderr merged into the output, so error messages land in `output`. `status` is the
// raw wait status from pclose, so callers shift it right by 8 to get the exit code; it stays -1
// when popen itself fails.
ToolRun Tool(const TestMachine& pc, const std::string& args) {
    const std::string line = "HALVERN_MACHINE='" + pc.Directory().string() + "' '" +
                             (TestMachine::BinDirectory() / "halvern-machine").string() + "' " +
                             args + " 2>&1";
    ToolRun run;
    FILE* pipe = ::popen(line.c_str(), "r");
    if (pipe == nullptr) {
        return run;
    }
    std::array<char, 4096> buffer{};
    std::size_t n = 0;
    // Reads until fread returns 0 at the end of the stream, so the whole output is collected
    // before pclose waits for the tool.
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
        run.output.append(buffer.data(), n);
    }
    run.status = ::pclose(pipe);
    return run;
}

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

class ShowAndDumpTest : public ::testing::Test {
  protected:
    TestMachine pc_;

    // Writes a two-item list and a header through Halvgate's own config writer, has the driver
    // reload them, then switches protection off. `show` must therefore report the written items
    // together with a switch state that the file does not hold.
    void WriteAndReload() {
        halvern::VectorItemRows list;
        halvern::InsertItemColumns(list, halvern::kNtItemColumns);
        halvern::CItemRowConverter converter;
        list.InsertRow(0, "C:\\DATA\\*", -1);
        // The third argument becomes the stored status, 1 here and 0 for the next row, which
        // matches the items the reload test expects; the last argument names the row.
        converter.MaskToRow(list, 0xFFFB3F04, 1, 0);
        list.InsertRow(1, "C:\\SECRET.TXT", -1);
        converter.MaskToRow(list, 0xFFFFFFFE, 0, 1);
        halvern::ConfigHeader header;
        header.SetDefaults();
        header.SetIdleActivation(1);
        header.SetIdleTimeSeconds(600);
        halvgate::CConfigFile file;
        ASSERT_TRUE(file.WriteHeader("C:\\WINDOWS\\DO2000IF.CFG", header));
        ASSERT_TRUE(file.WriteItems("C:\\WINDOWS\\DO2000IF.CFG", list));
        halvern::CDriverDevice device;
        // The reload must follow both writes, or the driver would take up an incomplete file.
        ASSERT_EQ(device.SendCommand(halvern::IOCTL_HALVGATE_RELOAD_CONFIG), 1);
        ASSERT_EQ(device.SendCommand(halvern::IOCTL_HALVGATE_PROTECTION_OFF), 1);
    }
};

TEST_F(ShowAndDumpTest, ShowReportsWhatTheDriverReloaded) {
    WriteAndReload();
    const ToolRun text = Tool(pc_, "show");
    EXPECT_EQ(text.status, 0) << text.output;
    // The first column is as wide as the longest path plus two spaces: the 13-character
    // C:\SECRET.TXT pushes the 11-character heading two places further than the report test's
    // table.
    for (const char* part : {
             "Protection switch:         off",
             "DO2000IF.CFG: ok",
             "Activate when idle:        1 (yes)",
             "Idle time:                 600 seconds",
             "Protected items (2)",
             "  File/Folder    Status    Action   Overwrite  Open  Read  Modify  Append  Exec  "
             "Rename  Delete  Attrib  Visible",
             "  C:\\DATA\\*      Active    Prompt   No         No    No    No      No      No    "
             "No      No      No      Yes",
             "  C:\\SECRET.TXT  Inactive  Disable  Yes        Yes   No    Yes     Yes     Yes   "
             "Yes     Yes     Yes     Yes",
         }) {
        EXPECT_TRUE(Has(text.output, part)) << part << "\n" << text.output;
    }

    const ToolRun json = Tool(pc_, "show --json");
    EXPECT_EQ(json.status, 0);
    // Parsing without exceptions turns bad output into a discarded value, which is printed with
    // the raw text instead of aborting the test.
    const nlohmann::json parsed = nlohmann::json::parse(json.output, nullptr, false);
    ASSERT_FALSE(parsed.is_discarded()) << json.output;
    EXPECT_EQ(parsed["protectionOn"], false);
    EXPECT_EQ(parsed["header"]["idleActivation"], true);
    EXPECT_EQ(parsed["header"]["idleTimeSeconds"], 600);
    ASSERT_EQ(parsed["items"].size(), 2u) << json.output;
    EXPECT_EQ(parsed["items"][1]["path"], "C:\\SECRET.TXT");
    EXPECT_EQ(parsed["items"][1]["active"], false);
    EXPECT_EQ(parsed["items"][1]["mask"], "0xFFFFFFFE");
    EXPECT_EQ(parsed["items"][0]["active"], true);
    // An unknown format option is a usage error, exit code 2.
    EXPECT_EQ(Tool(pc_, "show --xml").status >> 8, 2) << "wrong usage";
}

TEST_F(ShowAndDumpTest, DumpDecodesAFileOfTheMachineOrOfTheHost) {
    WriteAndReload();
    const ToolRun dump = Tool(pc_, "config dump 'C:\\WINDOWS\\DO2000IF.CFG'");
    EXPECT_EQ(dump.status, 0) << dump.output;
    // 906 bytes is the 102-byte header plus two 402-byte records.
    for (const char* part :
         {"906 bytes", "magic                   \"QUIB\"", "idle time               600 seconds",
          "(matches)", "Records: 2", "#1  path \"C:\\SECRET.TXT\"  status 0  mask 0xFFFFFFFE"}) {
        EXPECT_TRUE(Has(dump.output, part)) << part << "\n" << dump.output;
    }
    // The same file given by its host path must decode just as well.
    const ToolRun host =
        Tool(pc_, "config dump '" + pc_.HostPath("C:\\WINDOWS\\DO2000IF.CFG").string() + "'");
    EXPECT_EQ(host.status, 0);
    EXPECT_TRUE(Has(host.output, "Records: 2"));

    // A missing file gives exit code 1; a missing argument or an unknown config subcommand is a
    // usage error, 2.
    EXPECT_EQ(Tool(pc_, "config dump 'C:\\WINDOWS\\NOTHERE.CFG'").status >> 8, 1);
    EXPECT_EQ(Tool(pc_, "config dump").status >> 8, 2);
    EXPECT_EQ(Tool(pc_, "config load x").status >> 8, 2);
}

}  // namespace
