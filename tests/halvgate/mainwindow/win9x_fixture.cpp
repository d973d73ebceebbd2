#include "tests/halvgate/mainwindow/win9x_fixture.h"

#include <cstring>

#include "common/byte_order.h"
#include "common/driver_device.h"
#include "common/item_columns.h"
#include "common/password_codec.h"
#include "halvgate/driver/vxd_client.h"
#include "halvgate/mainwindow/protected_items_dlg.h"
#include "halvgate/res/halvgate_resources.h"
#include "ui/backend.h"
#include "ui/headless/headless_backend.h"

namespace halvgate_test {
namespace {

bool Reply(HalvernDeviceCall& call, const void* data, std::uint32_t size) {
    const std::uint32_t n = std::min(size, call.outSize);
    if (n > 0) {
        std::memcpy(call.out, data, n);
    }
    call.bytesReturned = n;
    return true;
}

bool ReplyByte(HalvernDeviceCall& call, std::uint8_t value) {
    return Reply(call, &value, 1);
}

bool ReplyDword(HalvernDeviceCall& call, std::uint32_t value) {
    std::array<std::uint8_t, 4> bytes{};
    halvern::PutU32(bytes, 0, value);
    return Reply(call, bytes.data(), 4);
}

const std::uint8_t* In(const HalvernDeviceCall& call) {
    return static_cast<const std::uint8_t*>(call.in);
}

}  // namespace

bool FakeVxd::Control(HalvernDeviceCall& call) {
    switch (call.code) {
        case halvern::NOLX_SET_SWITCH:
            switchOn = In(call)[0] != 0;
            call.bytesReturned = 0;
            return true;
        case halvern::NOLX_GET_SWITCH:
            return ReplyByte(call, switchOn ? 1 : 0);
        case halvern::NOLX_GET_STATUS:
            return ReplyByte(call, status);
        case halvern::NOLX_SET_STATUS:
            status = In(call)[0];
            call.bytesReturned = 0;
            return true;
        case halvern::NOLX_QUERY_SESSION: {
            halvern::SessionReply reply;
            reply.bytes[0] = 1;
            reply.bytes[1] = sessionInUse ? 1 : 0;
            halvern::PutText(reply.bytes, 2, 17, 16, locker);
            return Reply(call, reply.bytes.data(), halvern::SessionReply::kSize);
        }
        case halvern::NOLX_SET_SESSION:
            sessionInUse = In(call)[0] != 0;
            locker = sessionInUse ? halvern::GetText({In(call) + 1, 17}, 0, 17, 16) : "";
            return ReplyByte(call, 1);
        case halvern::NOLX_GET_USER_COUNT:
            return ReplyDword(call, userCount);
        case halvern::NOLX_GET_CAPACITY:
            return ReplyDword(call, capacity);
        case halvern::NOLX_SET_MONITOR:
            monitor = halvern::GetU16({In(call), 2}, 0);
            call.bytesReturned = 0;
            return true;
        case halvern::NOLX_GET_PASSWORD:
            return Reply(call, password.bytes.data(), halvern::PasswordRecord::kSize);
        case halvern::NOLX_SET_PASSWORD:
            std::memcpy(password.bytes.data(), call.in, halvern::PasswordRecord::kSize);
            call.bytesReturned = 0;
            return true;
        case halvern::NOLX_RESET_ITEMS:
        case halvern::NOLX_RESET_USER_ITEMS:
            table.clear();
            return call.code == halvern::NOLX_RESET_ITEMS ? (call.bytesReturned = 0, true)
                                                          : ReplyByte(call, 1);
        case halvern::NOLX_PUT_ITEM:
            std::memcpy(lastStored.bytes.data(), call.in, halvern::DriverItemRecord::kSize);
            if (lastStored.Number() == 0 || lastStored.Number() > capacity) {
                call.error = win::ERROR_SEEK;
                return false;
            }
            table[lastStored.Number()] = lastStored;
            call.bytesReturned = 0;
            return true;
        case halvern::NOLX_GET_ITEM: {
            if (call.inSize == 0) {
                return Reply(call, lastStored.bytes.data(), halvern::DriverItemRecord::kSize);
            }
            const std::uint32_t number = halvern::GetU32({In(call), 4}, 0);
            const auto found = table.find(number);
            if (found == table.end()) {
                call.error = win::ERROR_SEEK;
                return false;
            }
            return Reply(call, found->second.bytes.data(), halvern::DriverItemRecord::kSize);
        }
        case halvern::NOLX_RELOAD:
            return ReplyByte(call, 1);
        default:
            call.error = win::ERROR_INVALID_PARAMETER;
            return false;
    }
}

Win9xWindowTest::Win9xWindowTest() {
    halvgate::RegisterHalvgateResources();
    pc_.System().RegisterDevice(halvern::kVxdDeviceName, driver_, winsim::Family::Win9x);
}

Win9xWindowTest::~Win9xWindowTest() = default;

ui::headless::Script Win9xWindowTest::Steps(std::string_view text) {
    std::string error;
    auto script = ui::headless::Script::Parse(text, &error);
    EXPECT_TRUE(script.has_value()) << error;
    return script ? *script : ui::headless::Script{};
}

ui::headless::Transcript Win9xWindowTest::Run(const ui::headless::Script& script) {
    ui::headless::HeadlessBackend backend(script);
    {
        const ui::ScopedBackend installed(backend);
        halvgate::CProtectedItemsDlg window;
        window.DoModal();
        backend.Finish();
    }
    return backend.GetTranscript();
}

std::vector<std::string> Win9xWindowTest::Messages(const ui::headless::Transcript& transcript) {
    std::vector<std::string> messages;
    for (const auto& entry : transcript.Entries()) {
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

bool Win9xWindowTest::ClosedBeforeUse(const ui::headless::Transcript& transcript) {
    const std::string text = transcript.ToText();
    const std::size_t open = text.find("open 102 ");
    if (open == std::string::npos) {
        return true;
    }
    const std::size_t next = text.find('\n', open);
    return next != std::string::npos && text.compare(next + 1, 10, "close 102 ") == 0;
}

bool Win9xWindowTest::ProtectionOn() {
    const win::ScopedSystem direct(pc_.System());
    std::uint8_t on = 0;
    EXPECT_EQ(halvgate::CVxdClient().GetByteSetting(halvern::NOLX_GET_SWITCH, on), 0u);
    return on != 0;
}

bool Win9xWindowTest::SessionFree() {
    const win::ScopedSystem direct(pc_.System());
    halvern::SessionReply session;
    return halvgate::CVxdClient().QuerySession(session);
}

std::string Win9xWindowTest::SessionLocker() {
    const win::ScopedSystem direct(pc_.System());
    halvern::SessionReply session;
    halvgate::CVxdClient().QuerySession(session);
    return session.InUse() ? session.Locker() : "";
}

halvern::VectorItemRows Win9xWindowTest::Table(win::DWORD lastItemIndex) {
    const win::ScopedSystem direct(pc_.System());
    halvern::VectorItemRows rows;
    halvgate::CVxdClient client;
    client.InsertItemColumns(rows);
    client.LoadItemsFromDriver(rows, lastItemIndex);
    return rows;
}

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
        paths.push_back(got == halvern::DriverItemRecord::kSize ? record.Path() : "");
    }
    return paths;
}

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
    ui::DialogTemplate none;
    ui::Dialog owner(none);
    ASSERT_TRUE(client.SaveItemsToDriver(owner, rows, 0));
}

void Win9xWindowTest::SetLogonPassword(const std::string& text) {
    const win::ScopedSystem direct(pc_.System());
    halvern::PasswordRecord plain;
    std::copy(text.begin(), text.end(), plain.bytes.begin());
    plain.SetSetFlag(1);
    ASSERT_EQ(halvgate::CVxdClient().SetLogonPassword(plain), 0u);
}

std::vector<std::string> NoAccessCells(const char* recursive) {
    return {"Active", "Disable", recursive, "No", "No", "No", "No",
            "No",     "No",      "No",      "No", "No", "No"};
}

}  // namespace halvgate_test
