// The replies of the Windows 9x driver, as the client reads them: the session, the user count
// and record, the capacity, the password record and a load of the item table, answered from
// the input. Each request takes a control byte (bit 0: the request fails; the rest: how many
// bytes the driver claims to return) and then as many reply bytes as it has room for. Whatever
// the driver answers, the client must stay inside its buffers, load no more rows than the last
// item index and read no name longer than its field.
#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "common/item_columns.h"
#include "common/vector_item_rows.h"
#include "common/vxd_protocol.h"
#include "halvgate/driver/vxd_client.h"
#include "platform/sim/device.h"
#include "platform/sim/machine.h"
#include "platform/sim/sim_system.h"

namespace {

constexpr win::DWORD kLastItemIndex = 6;

class InputDriver : public winsim::IDevice {
  public:
    void Reset(const std::uint8_t* data, std::size_t size) {
        data_ = data;
        size_ = size;
    }

    bool Control(HalvernDeviceCall& call) override {
        if (size_ == 0) {
            call.error = win::ERROR_SEEK;
            return false;
        }
        const std::uint8_t control = *data_++;
        --size_;
        if ((control & 1) != 0) {
            call.error = control >> 1;
            return false;
        }
        const std::size_t room = std::min<std::size_t>(call.outSize, size_);
        if (room > 0) {
            std::memcpy(call.out, data_, room);
            data_ += room;
            size_ -= room;
        }
        // A driver may claim any count; the platform caps it at the room, as Windows does.
        call.bytesReturned = (control >> 1) * 8u;
        return true;
    }

  private:
    const std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
};

struct Fuzz9xMachine {
    std::unique_ptr<winsim::SimSystem> system;
    std::shared_ptr<InputDriver> driver = std::make_shared<InputDriver>();
};

Fuzz9xMachine& TheMachine() {
    static Fuzz9xMachine machine = [] {
        Fuzz9xMachine m;
        std::string pattern =
            (std::filesystem::temp_directory_path() / "halvern-fuzz-XXXXXX").string();
        const std::filesystem::path dir = ::mkdtemp(pattern.data());
        std::string error;
        auto created = winsim::Machine::Create(dir, winsim::Family::Win9x, error);
        if (!created) {
            std::fprintf(stderr, "cannot create a machine: %s\n", error.c_str());
            std::abort();
        }
        m.system = std::make_unique<winsim::SimSystem>(*created);
        m.system->RegisterDevice(halvern::kVxdDeviceName, m.driver, winsim::Family::Win9x);
        win::InstallSystem(m.system.get());
        return m;
    }();
    return machine;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz9xMachine& machine = TheMachine();
    machine.driver->Reset(data, size);
    halvgate::CVxdClient client;

    halvern::SessionReply session;
    const bool free = client.QuerySession(session);
    if (session.Locker().size() > halvern::kVxdUserNameSize - 1 ||
        (free && (!session.DriverActive() || session.InUse()))) {
        std::abort();
    }
    client.GetUserCount();
    client.GetUserRights(halvern::MakeVxdUserName("USER"));
    std::uint32_t capacity = 0;
    client.GetCapacity(capacity);
    halvern::PasswordRecord password;
    client.GetLogonPassword(password);

    halvern::VectorItemRows rows;
    client.InsertItemColumns(rows);
    client.LoadItemsFromDriver(rows, kLastItemIndex);
    if (rows.RowCount() > static_cast<int>(kLastItemIndex)) {
        std::abort();
    }
    for (int row = 0; row < rows.RowCount(); ++row) {
        // A drive letter and colon, then at most the 256 characters of the path field.
        if (rows.CellText(row, halvern::kPathColumn).size() > 2 + 256 || !rows.IsSelected(row)) {
            std::abort();
        }
    }
    return 0;
}
