// SimSystem: CreateFileA on devices (\\.\NAME) and files, and DeviceIoControl. A device opens when
// a test registered it in this process or when the machine lists it ("loaded") for the machine's
// family; its driver library is opened once per process and each request runs under an flock()
// of the device's lock file in the machine, so that every program sees one driver state.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <set>
#include <system_error>

#include "platform/sim/host_error.h"
#include "platform/sim/host_file.h"
#include "platform/sim/sim_system.h"
#include "platform/sim/text.h"
#include "platform/win32_api.h"

namespace winsim {
namespace {

// A name that begins with these four characters opens a device; "\\.\FOO" names the device FOO.
constexpr std::string_view kDevicePrefix = "\\\\.\\";
// Used both as the upper end of the NT disposition range check and as a case in the file
// disposition switch.
constexpr win::DWORD kTruncateExisting = 5;

// A driver library's HalvernDeviceControl behind the IDevice interface.
class LibraryDevice : public IDevice {
  public:
    // Owns the dlopen handle and closes it on destruction, which is why copying is deleted: the
    // handle must be closed exactly once.
    LibraryDevice(void* library, HalvernDeviceControlFn control)
        : library_(library), control_(control) {}
    ~LibraryDevice() override { ::dlclose(library_); }
    LibraryDevice(const LibraryDevice&) = delete;
    LibraryDevice& operator=(const LibraryDevice&) = delete;

    // A nonzero return from the driver's function means the request succeeded.
    bool Control(HalvernDeviceCall& call) override { return control_(&call) != 0; }

  private:
    void* library_;
    HalvernDeviceControlFn control_;
};

// The set is static, so a given message is printed once per process however many calls hit the
// same problem.
void ReportOnce(const std::string& message) {
    static std::set<std::string> reported;
    if (reported.insert(message).second) {
        std::fprintf(stderr, "halvern: %s\n", message.c_str());
    }
}

win::HANDLE FailHandle(win::DWORD error) {
    win::SetLastError(error);
    return win::INVALID_HANDLE_VALUE;
}

}  // namespace

// The cache is keyed by the library path rather than the device name, so devices that share a
// library share one loaded copy and one driver state. A failed load is not cached, so later calls
// try dlopen again, but ReportOnce keeps stderr from repeating the message.
std::shared_ptr<IDevice> SimSystem::DriverFor(const std::string& name, win::DWORD& error) {
    const DeviceSettings* settings = machine_.Settings().FindDevice(name);
    if (settings == nullptr) {
        error = win::ERROR_FILE_NOT_FOUND;
        return nullptr;
    }
    const auto cached = drivers_.find(settings->library);
    if (cached != drivers_.end()) {
        return cached->second;
    }
    // RTLD_NOW makes unresolved symbols fail here rather than at the first request; RTLD_LOCAL
    // keeps the driver's symbols out of later libraries' lookups.
    void* library = ::dlopen(settings->library.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        ReportOnce("the driver of device " + name + " cannot be loaded: " + ::dlerror());
        error = win::ERROR_FILE_NOT_FOUND;
        return nullptr;
    }
    void* symbol = ::dlsym(library, kHalvernDeviceControlExport);
    if (symbol == nullptr) {
        ReportOnce("the driver " + settings->library + " of device " + name + " does not export " +
                   kHalvernDeviceControlExport);
        ::dlclose(library);
        error = win::ERROR_FILE_NOT_FOUND;
        return nullptr;
    }
    auto device =
        std::make_shared<LibraryDevice>(library, reinterpret_cast<HalvernDeviceControlFn>(symbol));
    drivers_.emplace(settings->library, device);
    return device;
}

win::HANDLE SimSystem::CreateFileA(win::LPCSTR name, win::DWORD access, win::DWORD /*share*/,
                                   win::SECURITY_ATTRIBUTES* /*security*/, win::DWORD disposition,
                                   win::DWORD /*flags*/, win::HANDLE /*templateFile*/) {
    if (name == nullptr) {
        return FailHandle(win::ERROR_INVALID_PARAMETER);
    }
    const std::string_view text(name);
    const Family family = machine_.Settings().family;
    // substr clamps to the string's length, so a name shorter than the prefix simply fails to
    // match.
    if (text.substr(0, kDevicePrefix.size()) == kDevicePrefix) {
        const std::string deviceName(text.substr(kDevicePrefix.size()));
        // NT checks the creation disposition; a 9x VxD open passes 0 and FILE_FLAG_DELETE_ON_CLOSE.
        if (family == Family::Nt &&
            (disposition < win::CREATE_NEW || disposition > kTruncateExisting)) {
            return FailHandle(win::ERROR_INVALID_PARAMETER);
        }
        std::shared_ptr<IDevice> device;
        // A test registration wins over the machine's list. A registration with no family opens on
        // any family; one with a family opens only on that family.
        const auto registered = registeredDevices_.find(ToLower(deviceName));
        if (registered != registeredDevices_.end()) {
            if (registered->second.family && *registered->second.family != family) {
                return FailHandle(win::ERROR_FILE_NOT_FOUND);
            }
            device = registered->second.device;
        } else {
            const DeviceSettings* settings = machine_.Settings().FindDevice(deviceName);
            if (settings == nullptr || settings->family != family) {
                return FailHandle(win::ERROR_FILE_NOT_FOUND);
            }
            win::DWORD error = win::ERROR_SUCCESS;
            device = DriverFor(deviceName, error);
            if (device == nullptr) {
                return FailHandle(error);
            }
        }
        // The lowercase name is kept as the key for the device's lock file and its fault setting,
        // so "FOO" and "foo" share one lock.
        return AddObject(OpenDevice{deviceName, ToLower(deviceName), std::move(device)});
    }

    // A file of the machine.
    HostPath where;
    const win::DWORD error = ResolvePath(name, where);
    if (error != win::ERROR_SUCCESS) {
        return FailHandle(error);
    }
    // Directories cannot be opened as files here and fail with ERROR_ACCESS_DENIED.
    if (where.isDirectory) {
        return FailHandle(win::ERROR_ACCESS_DENIED);
    }
    const bool canRead = (access & win::GENERIC_READ) != 0;
    const bool canWrite = (access & win::GENERIC_WRITE) != 0;
    // When neither GENERIC_READ nor GENERIC_WRITE is set, the file opens read-only.
    int flags = canRead && canWrite ? O_RDWR : (canWrite ? O_WRONLY : O_RDONLY);
    switch (disposition) {
        case win::CREATE_NEW:
            if (where.exists) {
                return FailHandle(win::ERROR_FILE_EXISTS);
            }
            // O_EXCL makes the open itself fail if the file appears after the exists check.
            flags |= O_CREAT | O_EXCL;
            break;
        case win::CREATE_ALWAYS:
            flags |= O_CREAT | O_TRUNC;
            break;
        case win::OPEN_EXISTING:
            break;
        case win::OPEN_ALWAYS:
            flags |= O_CREAT;
            break;
        case kTruncateExisting:
            flags |= O_TRUNC;
            break;
        default:
            return FailHandle(win::ERROR_INVALID_PARAMETER);
    }
    // Reporting a missing file here gives ERROR_FILE_NOT_FOUND directly instead of going through
    // the errno mapping.
    if (!where.exists && (disposition == win::OPEN_EXISTING || disposition == kTruncateExisting)) {
        return FailHandle(win::ERROR_FILE_NOT_FOUND);
    }
    // The 0644 mode matters only when O_CREAT creates the file. O_CLOEXEC keeps the descriptor
    // from passing to programs this process runs.
    const int fd = ::open(where.path.c_str(), flags | O_CLOEXEC, 0644);
    if (fd < 0) {
        return FailHandle(Win32ErrorOf(errno));
    }
    // CREATE_ALWAYS and OPEN_ALWAYS on an existing file succeed and say so.
    win::SetLastError(where.exists &&
                              (disposition == win::CREATE_ALWAYS || disposition == win::OPEN_ALWAYS)
                          ? win::ERROR_ALREADY_EXISTS
                          : win::ERROR_SUCCESS);
    return AddObject(OpenFile{fd, canRead, canWrite});
}

win::BOOL SimSystem::DeviceIoControl(win::HANDLE device, win::DWORD code, win::LPVOID in,
                                     win::DWORD inSize, win::LPVOID out, win::DWORD outSize,
                                     win::LPDWORD bytesReturned, win::OVERLAPPED* /*overlapped*/) {
    // Only device handles qualify; a file handle or an unknown handle fails with
    // ERROR_INVALID_HANDLE.
    Object* object = FindObject(device);
    auto* open = object == nullptr ? nullptr : std::get_if<OpenDevice>(object);
    if (open == nullptr) {
        win::SetLastError(win::ERROR_INVALID_HANDLE);
        return win::FALSE;
    }
    std::error_code ec;
    // The lock file below is created in this directory, so it must exist; the error code is
    // ignored.
    std::filesystem::create_directories(machine_.DeviceDirectory(), ec);
    // call.machineDir points into this string, so it must outlive the Control call.
    const std::string machineDir = machine_.Directory().string();
    HalvernDeviceCall call{};
    call.machineDir = machineDir.c_str();
    call.processId = static_cast<std::uint32_t>(::getpid());
    call.code = code;
    call.in = in;
    // A null buffer is passed with size 0, so the driver never sees a size without a buffer.
    call.inSize = in == nullptr ? 0 : inSize;
    call.out = out;
    call.outSize = out == nullptr ? 0 : outSize;
    // Faults are looked up by the lowercase name; 0 means none.
    const auto faults = deviceFaults_.find(open->lockName);
    call.faults = faults == deviceFaults_.end() ? 0 : faults->second;
    bool ok = false;
    {
        // The lock is held only while the driver runs; tracing and setting results happen after it
        // is released.
        FileLock lock(machine_.DeviceDirectory() / (open->lockName + ".lock"),
                      FileLock::Mode::Exclusive);
        ok = open->device->Control(call);
    }
    // A driver's count is capped at the caller's buffer: 100 bytes claimed with outSize 64 gives
    // 64.
    const win::DWORD returned =
        call.bytesReturned <= call.outSize ? call.bytesReturned : call.outSize;
    // Tracing is done only when deviceTrace_ is non-empty.
    if (!deviceTrace_.empty()) {
        TraceDeviceCall(open->name, code, ok, ok ? returned : call.error, out);
    }
    if (!ok) {
        // A driver that fails without setting an error code is reported as ERROR_GEN_FAILURE.
        win::SetLastError(call.error != 0 ? call.error : win::ERROR_GEN_FAILURE);
        return win::FALSE;  // *bytesReturned stays as it was
    }
    if (bytesReturned != nullptr) {
        *bytesReturned = returned;
    }
    return win::TRUE;
}

// Zero removes the entry, so the map holds only nonzero faults, and a lookup of a removed name
// still yields 0.
void SimSystem::SetDeviceFaults(const std::string& name, std::uint32_t faults) {
    if (faults == 0) {
        deviceFaults_.erase(ToLower(name));
    } else {
        deviceFaults_[ToLower(name)] = faults;
    }
}

void SimSystem::TraceDeviceCall(const std::string& device, win::DWORD code, bool ok,
                                win::DWORD returnedOrError, const void* out) const {
    // snprintf truncates to 127 characters, so a very long device name cuts the line short instead
    // of overrunning the buffer.
    char line[128];
    if (!ok) {
        std::snprintf(line, sizeof line, "%s 0x%08X failed %u", device.c_str(), code,
                      returnedOrError);
    } else if (returnedOrError == 4 && out != nullptr) {
        const auto* bytes = static_cast<const unsigned char*>(out);
        // bytes[3] is cast to unsigned because shifting an int-promoted byte left by 24 could
        // reach the sign bit.
        const unsigned value =
            bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<unsigned>(bytes[3]) << 24);
        std::snprintf(line, sizeof line, "%s 0x%08X ok 4 %u", device.c_str(), code, value);
    } else {
        std::snprintf(line, sizeof line, "%s 0x%08X ok %u", device.c_str(), code, returnedOrError);
    }
    AppendLine(deviceTrace_, line);
}

}  // namespace winsim
