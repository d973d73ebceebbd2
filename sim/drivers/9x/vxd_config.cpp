#include "sim/drivers/9x/vxd_config.h"

#include "platform/ascii_case.h"

namespace sim9x {

using halvern::DriverItemRecord;

VxdItem VxdItem::FromRecord(const DriverItemRecord& record) {
    VxdItem item;
    item.drive = record.Drive();
    // The field may lack its terminator; the driver keeps what fits with one.
    item.path = record.Path().substr(0, kMaxPathChars);
    item.status = record.Status();
    item.mask = record.Mask();
    return item;
}

DriverItemRecord VxdItem::ToRecord(std::uint32_t number) const {
    DriverItemRecord record;
    record.SetNumber(number);
    record.SetDrive(drive);
    record.SetPath(path);
    record.SetStatus(status);
    record.SetMask(mask);
    return record;
}

std::string VxdItem::WindowsPath() const {
    // Drive 1 is A:; anything up to Z: names a letter, the rest carries no drive.
    if (drive >= 1 && drive <= 26) {
        return std::string(1, static_cast<char>('A' + drive - 1)) + ":" + path;
    }
    return path;
}

bool SameUserName(std::string_view a, std::string_view b) {
    return ascii::EqualsNoCase(a, b);
}

VxdUser* VxdConfig::FindUser(std::string_view name) {
    for (VxdUser& user : users) {
        if (SameUserName(user.name, name)) {
            return &user;
        }
    }
    return nullptr;
}

const VxdUser* VxdConfig::FindUser(std::string_view name) const {
    return const_cast<VxdConfig*>(this)->FindUser(name);
}

}  // namespace sim9x
