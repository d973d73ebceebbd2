// The client of the Windows 9x protection driver \\.\nolx. Stateless: create it on the stack
// around a group of requests. Every operation opens the device, makes its request (two for a
// few) and closes it again.
//
// Reporting operations show their own error boxes (caption "Error", no owner) and return 0 or
// the Win32 error of the failure. Silent operations go through CDriverDevice::CallDevice and
// report only through their result. Either kind takes a reply shorter than the code's output
// size as a failure and reads nothing of it.
#pragma once

#include <cstdint>
#include <span>

#include "common/item_rows.h"
#include "common/vxd_protocol.h"
#include "platform/win32_types.h"

namespace ui {
class Dialog;
}  // namespace ui

namespace halvgate {

class CVxdClient {
  public:
    // The 16-bit value that registers the monitor with NOLX_SET_MONITOR; 0 unregisters it.
    static constexpr std::uint16_t kMonitorPresent = 1;
    // SetUserStatus results.
    static constexpr int kUserStatusNotChanged = 0;
    static constexpr int kUserStatusNotReloaded = 1;
    static constexpr int kUserStatusChanged = 2;
    // A driver that never fails a read cannot make a load run forever: with no capacity known
    // the load stops after this many records.
    static constexpr win::DWORD kLoadLimitWithoutCapacity = 0x10000;

    virtual ~CVxdClient() = default;

    // Silent operations.
    // True only when the driver answers whole, is active and the session is free. `reply` is
    // zero-filled first and stays zero when the answer cannot be trusted.
    bool QuerySession(halvern::SessionReply& reply);
    // lock 1 takes the session, 0 releases it. The CallDevice result.
    win::LONG SetSession(std::uint8_t lock, const halvern::VxdUserName& userName);
    // True only when the driver reports a positive number of named users.
    bool GetUserCount();
    // True only when the user is found and bit 0 of byte 153 of the record is set.
    bool GetUserRights(const halvern::VxdUserName& userName);
    // kUserStatusNotChanged, kUserStatusNotReloaded or kUserStatusChanged.
    int SetUserStatus(const halvern::VxdUserName& userName, std::uint8_t status);
    // Sends setCode with 0 and, only when that succeeded, readCode; every failure is ignored.
    void SwitchOffProtection(win::DWORD readCode, win::DWORD setCode);

    // Reporting operations.
    void SetMonitorWindow(bool on);
    win::DWORD GetCapacity(std::uint32_t& capacity);
    win::DWORD GetLogonPassword(halvern::PasswordRecord& record);
    // `plain`: bytes 0..15 the password text, byte 16 the set flag. Bytes 0..15 are encoded
    // before they are sent; the caller's record is left as it was.
    win::DWORD SetLogonPassword(const halvern::PasswordRecord& plain);
    win::DWORD GetByteSetting(win::DWORD code, std::uint8_t& value);
    win::DWORD SetByteSetting(win::DWORD code, std::uint8_t value);
    win::DWORD GetSetting(win::DWORD code, std::span<std::uint8_t> out);
    win::DWORD SetSetting(win::DWORD code, std::span<const std::uint8_t> in);

    // The driver's item table and the item list (the list of the protected items window).
    // The last item index caps what is loaded and written; 0 (no capacity known) caps nothing.
    // Messages owned by the window go to `window`.
    void InsertItemColumns(halvern::ItemRows& rows);
    void LoadItemsFromDriver(halvern::ItemRows& rows, win::DWORD lastItemIndex);
    bool SaveItemsToDriver(ui::Dialog& window, const halvern::ItemRows& rows,
                           win::DWORD lastItemIndex);
    bool SaveItemsToDriverForUser(ui::Dialog& window, const halvern::ItemRows& rows,
                                  const halvern::VxdUserName& userName, win::DWORD lastItemIndex);

  private:
    // Stores one record as the driver wants it: NOLX_PUT_ITEM, then NOLX_GET_ITEM without input
    // on the same handle. Reports its own errors; true on success.
    bool StoreItem(halvern::DriverItemRecord& record);
};

}  // namespace halvgate
