/*
 * Runs the protected items window of a simulated Windows 9x machine from a test script and reads
 * back both the transcript and the driver's stored state. The constructor registers the
 * application's resources. Steps parses a script, and Run plays it against the window. Messages
 * and ClosedBeforeUse then pick the result apart from the transcript. Each driver helper installs
 * the machine's own system in a ScopedSystem for the length of the call, so its requests bypass
 * the recorder in calls_ and never appear in the sequences the tests compare.
 */
#include "tests/halvgate/mainwindow/win9x_fixture.h"

#include <cstring>

#include "common/byte_order.h"
#include "common/driver_device.h"
#include "common/item_columns.h"
#include "common/password_codec.h"
#include "halvgate/driver/vxd_client.h"
#include "halvgate/mainwindow/protected_items_dlg.h"
#include "halvgate/res/halvgate_resources.h"
#include "tests/halvgate/mainwindow/main_window_fixture.h"
#include "tests/ui/script_run.h"

namespace halvgate_test {
// The resources are registered before any test body runs a window.
Win9xWindowTest::Win9xWindowTest() {
    halvgate::RegisterHalvgateResources();
}

Win9xWindowTest::~Win9xWindowTest() = default;

// Only parses the text; nothing reaches the window until Run.
ui::headless::Script Win9xWindowTest::Steps(std::string_view text) {
    return ui::test::ParseScript(text);
}

ui::headless::Transcript Win9xWindowTest::Run(const ui::headless::Script& script) {
    return RunProtectedItemsWindow(script);
}

// Each message entry looks like "TEXT" "CAPTION". For the line "Hi" "Err", textEnd is 3, so the
// text is substr(1, 2) = Hi. captionEnd is the quote at 9, so the caption is substr(6, 3) = Err,
// and the result is "Hi|Err".
std::vector<std::string> Win9xWindowTest::Messages(const ui::headless::Transcript& transcript) {
    std::vector<std::string> messages;
    for (const auto& entry : transcript.Entries()) {
        // Other kinds of entries, such as clicks and expectations, are skipped.
        if (entry.kind != ui::headless::EntryKind::Message) {
            continue;
        }
        const std::string& line = entry.text;
        const std::size_t textEnd = line.find("\" \"");
        const std::size_t captionEnd = line.find('"', textEnd + 3);
        messages.push_back(line.substr(1, textEnd - 1) + "|" +
                           line.substr(textEnd + 3, captionEnd - textEnd - 3));
    }
    return messages;
}

// Only the first "open 102 " line is looked at. A transcript in which the window never opened
// counts as closed before use.
bool Win9xWindowTest::ClosedBeforeUse(const ui::headless::Transcript& transcript) {
    const std::string text = transcript.ToText();
    const std::size_t open = text.find("open 102 ");
    if (open == std::string::npos) {
        return true;
    }
    const std::size_t next = text.find('\n', open);
    // True only when the line right after the opening begins with the 10 characters "close 102 ".
    // An open line at the very end, with no newline after it, gives false.
    return next != std::string::npos && text.compare(next + 1, 10, "close 102 ") == 0;
}

// EXPECT rather than ASSERT, so a failing request still returns, and then reports off because `on`
// stays 0.
bool Win9xWindowTest::ProtectionOn() {
    const win::ScopedSystem direct(pc_.System());
    std::uint8_t on = 0;
    EXPECT_EQ(halvgate::CVxdClient().GetByteSetting(halvern::NOLX_GET_SWITCH, on), 0u);
    return on != 0;
}

// Returns QuerySession's result as it is. The tests read true as no window holding the session.
bool Win9xWindowTest::SessionFree() {
    const win::ScopedSystem direct(pc_.System());
    halvern::SessionReply session;
    return halvgate::CVxdClient().QuerySession(session);
}

// QuerySession's result is ignored; only the reply decides. The locker's name is returned when the
// reply says the session is in use, "" otherwise.
std::string Win9xWindowTest::SessionLocker() {
    const win::ScopedSystem direct(pc_.System());
    halvern::SessionReply session;
    halvgate::CVxdClient().QuerySession(session);
    return session.InUse() ? session.Locker() : "";
}

// The client's columns must be inserted before the load so the rows take its layout. lastItemIndex
// is passed through unchanged.
halvern::VectorItemRows Win9xWindowTest::Table(win::DWORD lastItemIndex) {
    const win::ScopedSystem direct(pc_.System());
    halvern::VectorItemRows rows;
    halvgate::CVxdClient client;
    client.InsertItemColumns(rows);
    client.LoadItemsFromDriver(rows, lastItemIndex);
    return rows;
}

// Record numbers run from 1 to `last`, each packed into 4 bytes with PutU32 and sent raw as
// NOLX_GET_ITEM. A last of 0 gives an empty vector.
std::vector<std::string> Win9xWindowTest::StoredPaths(std::uint32_t last) {
    const win::ScopedSystem direct(pc_.System());
    std::vector<std::string> paths;
    for (std::uint32_t number = 1; number <= last; ++number) {
        std::array<std::uint8_t, 4> in{};
        halvern::PutU32(in, 0, number);
        halvern::DriverItemRecord record;
        const win::LONG got = halvern::CDriverDevice().CallDevice(
            halvern::kVxdDeviceName, halvern::NOLX_GET_ITEM, in.data(), 4, record.bytes.data(),
            halvern::DriverItemRecord::kSize);
        // Only a reply of exactly kSize bytes counts as a record. Any other length leaves "" in
        // that slot.
        paths.push_back(got == halvern::DriverItemRecord::kSize ? record.Path() : "");
    }
    return paths;
}

// Each row is appended at the end, with its first cell as the path and -1 as the image. The
// remaining cells go to columns 1, 2 and so on. row.at(0) throws on an empty row.
void Win9xWindowTest::StoreTable(const std::vector<std::vector<std::string>>& cells) {
    const win::ScopedSystem direct(pc_.System());
    halvern::VectorItemRows rows;
    halvgate::CVxdClient client;
    client.InsertItemColumns(rows);
    for (const auto& row : cells) {
        const int index = rows.InsertRow(rows.RowCount(), row.at(0), -1);
        for (std::size_t column = 1; column < row.size(); ++column) {
            rows.SetCellText(index, static_cast<int>(column), row[column]);
        }
    }
    // SaveItemsToDriver takes an owner dialog, so a dialog is built from an empty template.
    ui::DialogTemplate none;
    ui::Dialog owner(none);
    ASSERT_TRUE(client.SaveItemsToDriver(owner, rows, 0));
}

// The text is copied to the start of the record and the set flag is raised to 1 before the record
// is stored through the client.
void Win9xWindowTest::SetLogonPassword(const std::string& text) {
    const win::ScopedSystem direct(pc_.System());
    halvern::PasswordRecord plain;
    std::copy(text.begin(), text.end(), plain.bytes.begin());
    plain.SetSetFlag(1);
    ASSERT_EQ(halvgate::CVxdClient().SetLogonPassword(plain), 0u);
}

// Thirteen cells follow the path. `recursive` is the third of them, which becomes list column 3,
// the one headed "Recursive".
std::vector<std::string> NoAccessCells(const char* recursive) {
    return {"Active", "Disable", recursive, "No", "No", "No", "No",
            "No",     "No",      "No",      "No", "No", "No"};
}

}  // namespace halvgate_test
