/*
 * Checks what the simulated NT driver takes up from the item file DO2000IF.CFG and the module file
 * DO2000MF.CFG. Each test writes the files, either through Halvgate's CConfigFile or as raw bytes
 * built by the helpers, sends the reload command and reads the driver's state back through
 * NtDriverStore. Headers and item records come from ConfigHeader and ItemRecord, a 102-byte header
 * followed by 402-byte records, while module records are built by hand at 22 bytes each.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/driver_device.h"
#include "common/item_columns.h"
#include "common/item_row_converter.h"
#include "common/nt_protocol.h"
#include "common/vector_item_rows.h"
#include "halvgate/config/config_file.h"
#include "sim/drivers/nt/nt_driver_store.h"
#include "tests/sim/nt_driver/test_nt_machine.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using halvern::ConfigHeader;
using simnt::FileVerdict;
using simnt::NtDriverState;
using simnt::NtItem;

// The checksum is stored last, so any byte changed afterwards makes it disagree.
Bytes HeaderWithIdleTime(std::uint32_t seconds) {
    ConfigHeader header;
    header.SetDefaults();
    header.SetIdleTimeSeconds(seconds);
    header.StoreChecksum();
    return Bytes(header.bytes.begin(), header.bytes.end());
}

Bytes Record(const std::string& path, std::uint16_t status, std::uint32_t mask) {
    halvern::ItemRecord record;
    record.SetPath(path);
    record.SetStatus(status);
    record.SetMask(mask);
    return Bytes(record.bytes.begin(), record.bytes.end());
}

// The layout is a little-endian 16-bit flag followed by up to 20 name bytes, zero padded; a
// 20-byte name has no terminator.
Bytes ModuleRecord(std::uint16_t flag, const std::string& name) {
    Bytes b(22, 0);
    b[0] = static_cast<std::uint8_t>(flag);
    b[1] = static_cast<std::uint8_t>(flag >> 8);
    for (std::size_t i = 0; i < name.size() && i < 20; ++i) {
        b[2 + i] = static_cast<std::uint8_t>(name[i]);
    }
    return b;
}

Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

class NtDriverReloadTest : public ::testing::Test {
  protected:
    halvern_test::TestNtMachine machine_;

    // Returns an empty default state when the store cannot be read, so a failed read shows up as
    // mismatched fields and the test keeps running.
    NtDriverState Reload() {
        EXPECT_EQ(halvern::CDriverDevice().SendCommand(halvern::IOCTL_HALVGATE_RELOAD_CONFIG), 1);
        return simnt::NtDriverStore(machine_.Dir()).Read().value_or(NtDriverState{});
    }
};

TEST_F(NtDriverReloadTest, ItemsWrittenByHalvgateAreWhatTheDriverEnforces) {
    halvern::VectorItemRows list;
    halvern::InsertItemColumns(list, halvern::kNtItemColumns);
    halvern::CItemRowConverter converter;
    list.InsertRow(0, "C:\\DATA\\*", 5);
    converter.MaskToRow(list, 0xFFFB3F04, 1, 0);
    list.InsertRow(1, "C:\\SECRET.TXT", 5);
    converter.MaskToRow(list, 0xFFFFFFFE, 0, 1);

    halvgate::CConfigFile file;
    ConfigHeader header;
    header.SetDefaults();
    header.SetIdleActivation(1);
    header.SetIdleTimeSeconds(600);
    ASSERT_TRUE(file.WriteHeader("C:\\WINDOWS\\DO2000IF.CFG", header));
    ASSERT_TRUE(file.WriteItems("C:\\WINDOWS\\DO2000IF.CFG", list));
    machine_.WriteWindowsFile("DO2000MF.CFG",
                              Concat({ModuleRecord(0, "NOTEPAD"), ModuleRecord(1, "*")}));

    const NtDriverState state = Reload();
    EXPECT_EQ(state.itemFile, FileVerdict::Ok);
    EXPECT_EQ(state.header, header);
    EXPECT_EQ(state.items, (std::vector<NtItem>{{"C:\\DATA\\*", 1, 0xFFFB3F04},
                                                {"C:\\SECRET.TXT", 0, 0xFFFFFFFE}}));
    EXPECT_EQ(state.authorizedModules, std::vector<std::string>{"NOTEPAD"});
    EXPECT_EQ(state.unauthorizedModules, std::vector<std::string>{"*"});
    EXPECT_EQ(state.moduleFile, FileVerdict::Ok);
}

TEST_F(NtDriverReloadTest, BadFilesNeverStopTheDriver) {
    const Bytes twoItems = Concat({Record("C:\\A", 1, 0xFFFFFFFE), Record("C:\\B", 0, 0xFFFFFFFF)});
    Bytes badChecksum = HeaderWithIdleTime(600);
    // Changing a header byte after StoreChecksum breaks the checksum.
    ++badChecksum[98];
    Bytes unterminated = Record("", 1, 0xFFFFFFFE);
    // Overwrites the first 384 bytes with 'u' so that no zero ends the path; the check after the
    // loop shows the driver keeps 255 of them.
    std::fill(unterminated.begin(), unterminated.begin() + 384, static_cast<std::uint8_t>('u'));
    // Under 102 bytes the header is short and nothing is read. 401 trailing bytes, one short of a
    // record, are ignored. 102 + 3 × 402 bytes of garbage still give three records although the
    // header fails its checksum. A failed header leaves the default idle time of 0.
    struct Case {
        const char* what;
        Bytes file;
        FileVerdict verdict;
        std::size_t items;
        std::uint32_t idleTime;
    } cases[] = {
        {"empty", {}, FileVerdict::Short, 0, 0},
        {"short header", Bytes(50, 0xFF), FileVerdict::Short, 0, 0},
        {"header alone", HeaderWithIdleTime(600), FileVerdict::Ok, 0, 600},
        {"trailing piece", Concat({HeaderWithIdleTime(60), twoItems, Bytes(401, 1)}),
         FileVerdict::Ok, 2, 60},
        {"wrong checksum keeps the items", Concat({badChecksum, twoItems}),
         FileVerdict::BadChecksum, 2, 0},
        {"garbage", Bytes(102 + 402 * 3, 0xA5), FileVerdict::BadChecksum, 3, 0},
        {"unterminated path", Concat({HeaderWithIdleTime(0), unterminated}), FileVerdict::Ok, 1, 0},
    };
    for (const Case& c : cases) {
        machine_.WriteWindowsFile("DO2000IF.CFG", c.file);
        const NtDriverState state = Reload();
        EXPECT_EQ(state.itemFile, c.verdict) << c.what;
        EXPECT_EQ(state.items.size(), c.items) << c.what;
        EXPECT_EQ(state.header.IdleTimeSeconds(), c.idleTime) << c.what;
        // Whatever the file holds, the header the driver keeps passes its checksum.
        EXPECT_TRUE(state.header.ChecksumMatches()) << c.what << ": defaults replace a bad header";
    }
    // Reads the state left by the last case, the unterminated path, which the driver keeps at 255
    // characters.
    EXPECT_EQ(Reload().items[0].path, std::string(255, 'u'));

    // Once the file is removed the verdict is Missing with no items, not the one item of the
    // previous reload.
    std::filesystem::remove(machine_.WindowsFile("DO2000IF.CFG"));
    const NtDriverState missing = Reload();
    EXPECT_EQ(missing.itemFile, FileVerdict::Missing);
    EXPECT_TRUE(missing.items.empty());
}

TEST_F(NtDriverReloadTest, ModuleListsAsTheProgramGuardWritesThem) {
    Bytes longName = ModuleRecord(0, "");
    // Twenty 'N' bytes fill the name field with no terminator. The trailing single byte is less
    // than a 22-byte record and is dropped.
    std::fill(longName.begin() + 2, longName.end(), static_cast<std::uint8_t>('N'));
    machine_.WriteWindowsFile(
        "DO2000MF.CFG",
        Concat({ModuleRecord(0, "NOTEPAD"), ModuleRecord(7, "EVIL"), longName, Bytes(1, 0)}));
    const NtDriverState state = Reload();
    EXPECT_EQ(state.authorizedModules, (std::vector<std::string>{"NOTEPAD", std::string(20, 'N')}));
    EXPECT_EQ(state.unauthorizedModules, std::vector<std::string>{"EVIL"})
        << "any nonzero flag is unauthorized";

    machine_.WriteWindowsFile("DO2000MF.CFG", Bytes(21, 0));
    // 21 bytes hold no whole 22-byte record, so the file is Short.
    EXPECT_EQ(Reload().moduleFile, FileVerdict::Short);
    std::filesystem::remove(machine_.WindowsFile("DO2000MF.CFG"));
    const NtDriverState missing = Reload();
    EXPECT_EQ(missing.moduleFile, FileVerdict::Missing);
    EXPECT_TRUE(missing.authorizedModules.empty());
}

// No reload command is sent: after NextBoot the stored state already holds the one item in the
// file.
TEST_F(NtDriverReloadTest, ANewBootTakesUpTheFilesAsTheyAre) {
    machine_.WriteWindowsFile("DO2000IF.CFG",
                              Concat({HeaderWithIdleTime(0), Record("C:\\A", 1, 0xFFFFFFFE)}));
    machine_.NextBoot();
    const auto state = simnt::NtDriverStore(machine_.Dir()).Read();
    ASSERT_TRUE(state.has_value());
    EXPECT_EQ(state->items.size(), 1u);
}

}  // namespace
