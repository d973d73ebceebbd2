// SimSystem: the registry calls over the machine's .reg hives (registry_hives.h). A key handle
// holds the hive and the path of the key; every call reads the hive afresh, so programs sharing
// the machine see each other's changes at once.
#include <cstring>

#include "platform/sim/sim_system.h"
#include "platform/win32_api.h"

namespace winsim {
namespace {

// Maps the Win32 registry calls onto the hives object. A handle resolves through KeyOf to a hive
// and a list of key names. Each call then either reads a fresh copy of the hive and looks the path
// up, or passes hives_.Update a lambda that finds the key, edits it and sets changed when it
// altered something. A handle stores only a path, so its key can vanish while the handle stays
// open; lookups that then miss the path report kErrorKeyDeleted. The predefined roots are never
// entries in keys_.
constexpr win::LONG kErrorKeyDeleted = 1018;

// Splits a subkey path. A leading backslash is ERROR_BAD_PATHNAME, as an empty name inside.
win::LONG SplitSubKey(win::LPCSTR subKey, std::vector<std::string>& parts) {
    // Clearing first lets a null or empty subkey yield an empty list, which callers treat as the
    // base key itself.
    parts.clear();
    if (subKey == nullptr || *subKey == '\0') {
        return win::ERROR_SUCCESS;
    }
    if (*subKey == '\\') {
        return win::ERROR_BAD_PATHNAME;
    }
    std::string current;
    // The walk includes the terminator, so the last name is flushed by the same branch as names
    // ending in a backslash. Example: "Software\Foo\" gives {Software, Foo}, while "Software\\Foo"
    // meets an empty name at the second backslash and fails.
    for (const char* c = subKey;; ++c) {
        if (*c == '\\' || *c == '\0') {
            if (current.empty()) {
                if (*c == '\0') {
                    break;  // one trailing backslash is allowed
                }
                return win::ERROR_BAD_PATHNAME;
            }
            parts.push_back(current);
            current.clear();
            if (*c == '\0') {
                break;
            }
        } else {
            current.push_back(*c);
        }
    }
    return win::ERROR_SUCCESS;
}

// Line breaks cannot be written into a .reg file's names.
bool WritableName(std::string_view name) {
    return name.find_first_of("\r\n") == std::string_view::npos;
}

}  // namespace

// Predefined roots map to their hive with an empty path. Any other handle must be one that AddKey
// issued and RegCloseKey has not yet erased. The entry is copied out into out.
bool SimSystem::KeyOf(win::HKEY key, OpenKey& out) const {
    if (key == win::HKEY_LOCAL_MACHINE) {
        out = OpenKey{Hive::LocalMachine, {}};
        return true;
    }
    if (key == win::HKEY_CLASSES_ROOT) {
        out = OpenKey{Hive::ClassesRoot, {}};
        return true;
    }
    const auto it = keys_.find(reinterpret_cast<std::uintptr_t>(key));
    if (it == keys_.end()) {
        return false;
    }
    out = it->second;
    return true;
}

win::HKEY SimSystem::AddKey(OpenKey key) {
    // Handles start at 0x100 and step by 4 (0x100, 0x104, 0x108, ...) and are not reused, so a
    // closed handle stays invalid.
    const std::uintptr_t value = nextKey_;
    nextKey_ += 4;
    keys_.emplace(value, std::move(key));
    return reinterpret_cast<win::HKEY>(value);
}

win::LONG SimSystem::OpenOrCreateKey(win::HKEY key, win::LPCSTR subKey, win::HKEY* result,
                                     bool create) {
    if (result == nullptr) {
        return win::ERROR_INVALID_PARAMETER;
    }
    OpenKey base;
    if (!KeyOf(key, base)) {
        return win::ERROR_INVALID_HANDLE;
    }
    std::vector<std::string> parts;
    const win::LONG split = SplitSubKey(subKey, parts);
    if (split != win::ERROR_SUCCESS) {
        return split;
    }
    // A root with no subkey gives back the root handle itself rather than a new entry, which
    // matches RegCloseKey treating roots as a no-op.
    if (parts.empty() && base.path.empty()) {
        *result = key;  // the predefined key itself
        return win::ERROR_SUCCESS;
    }
    OpenKey target = base;
    target.path.insert(target.path.end(), parts.begin(), parts.end());
    if (target.path.size() > RegKey::kMaxDepth) {
        // Deeper than Windows allows: no such key exists, and none is made.
        return create ? win::ERROR_INVALID_PARAMETER : win::ERROR_FILE_NOT_FOUND;
    }
    win::DWORD status = win::ERROR_SUCCESS;
    // Names are checked before the hive is touched, so a bad name leaves no partly created keys
    // behind.
    if (create) {
        for (const std::string& part : parts) {
            if (!WritableName(part)) {
                return win::ERROR_INVALID_PARAMETER;
            }
        }
        // The base key is found again inside the update because it may have been deleted since its
        // handle was opened. Each missing part is then created in order, and changed is set only
        // if at least one part was missing.
        status = hives_.Update(base.hive, [&](RegKey& root, bool& changed) -> win::DWORD {
            RegKey* at = root.Find(base.path);
            if (at == nullptr) {
                return static_cast<win::DWORD>(kErrorKeyDeleted);
            }
            for (const std::string& part : parts) {
                if (at->FindChild(part) == nullptr) {
                    changed = true;
                }
                at = &at->CreateChild(part);
            }
            return win::ERROR_SUCCESS;
        });
    } else {
        // Opening only checks that the full path exists in a fresh read; nothing is written.
        RegKey root;
        status = hives_.Read(base.hive, root);
        if (status == win::ERROR_SUCCESS && root.Find(target.path) == nullptr) {
            status = win::ERROR_FILE_NOT_FOUND;
        }
    }
    if (status != win::ERROR_SUCCESS) {
        return static_cast<win::LONG>(status);
    }
    *result = AddKey(std::move(target));
    return win::ERROR_SUCCESS;
}

win::LONG SimSystem::RegOpenKeyA(win::HKEY key, win::LPCSTR subKey, win::HKEY* result) {
    return OpenOrCreateKey(key, subKey, result, false);
}

win::LONG SimSystem::RegCreateKeyA(win::HKEY key, win::LPCSTR subKey, win::HKEY* result) {
    return OpenOrCreateKey(key, subKey, result, true);
}

win::LONG SimSystem::RegQueryValueExA(win::HKEY key, win::LPCSTR name, win::LPDWORD reserved,
                                      win::LPDWORD type, win::LPBYTE data, win::LPDWORD size) {
    OpenKey open;
    if (!KeyOf(key, open)) {
        return win::ERROR_INVALID_HANDLE;
    }
    if (reserved != nullptr || (data != nullptr && size == nullptr)) {
        return win::ERROR_INVALID_PARAMETER;
    }
    RegKey root;
    const win::DWORD status = hives_.Read(open.hive, root);
    if (status != win::ERROR_SUCCESS) {
        return static_cast<win::LONG>(status);
    }
    const RegKey* at = root.Find(open.path);
    if (at == nullptr) {
        return kErrorKeyDeleted;
    }
    // A null name reads the default value, stored under the empty name.
    const RegValue* value = at->FindValue(name == nullptr ? "" : name);
    if (value == nullptr) {
        return win::ERROR_FILE_NOT_FOUND;
    }
    if (type != nullptr) {
        *type = value->type;
    }
    const auto stored = static_cast<win::DWORD>(value->data.size());
    // With no buffer, the call only reports the type and the stored size.
    if (data == nullptr) {
        if (size != nullptr) {
            *size = stored;
        }
        return win::ERROR_SUCCESS;
    }
    // Example: a 12-byte value read with *size 8 returns ERROR_MORE_DATA and sets *size to 12, so
    // the caller can retry with a larger buffer.
    if (*size < stored) {
        *size = stored;  // the buffer stays as it was
        return win::ERROR_MORE_DATA;
    }
    if (stored != 0) {
        std::memcpy(data, value->data.data(), stored);
    }
    *size = stored;
    return win::ERROR_SUCCESS;
}

win::LONG SimSystem::RegSetValueExA(win::HKEY key, win::LPCSTR name, win::DWORD /*reserved*/,
                                    win::DWORD type, const win::BYTE* data, win::DWORD size) {
    OpenKey open;
    if (!KeyOf(key, open)) {
        return win::ERROR_INVALID_HANDLE;
    }
    // A null pointer with size 0 is accepted and stores an empty value.
    if (data == nullptr && size != 0) {
        return win::ERROR_NOACCESS;
    }
    RegValue value;
    value.name = name == nullptr ? "" : name;
    if (!WritableName(value.name)) {
        return win::ERROR_INVALID_PARAMETER;
    }
    value.type = type;
    if (size != 0) {
        value.data.assign(data, data + size);
    }
    // The value is built before the update, so the lambda only locates the key and moves the value
    // in; setting always counts as a change.
    return static_cast<win::LONG>(
        hives_.Update(open.hive, [&](RegKey& root, bool& changed) -> win::DWORD {
            RegKey* at = root.Find(open.path);
            if (at == nullptr) {
                return static_cast<win::DWORD>(kErrorKeyDeleted);
            }
            at->SetValue(std::move(value));
            changed = true;
            return win::ERROR_SUCCESS;
        }));
}

win::LONG SimSystem::RegDeleteValueA(win::HKEY key, win::LPCSTR name) {
    OpenKey open;
    if (!KeyOf(key, open)) {
        return win::ERROR_INVALID_HANDLE;
    }
    const std::string valueName = name == nullptr ? "" : name;
    return static_cast<win::LONG>(
        hives_.Update(open.hive, [&](RegKey& root, bool& changed) -> win::DWORD {
            RegKey* at = root.Find(open.path);
            if (at == nullptr) {
                return static_cast<win::DWORD>(kErrorKeyDeleted);
            }
            // A value that is absent gives ERROR_FILE_NOT_FOUND and leaves changed false.
            if (!at->RemoveValue(valueName)) {
                return win::ERROR_FILE_NOT_FOUND;
            }
            changed = true;
            return win::ERROR_SUCCESS;
        }));
}

win::LONG SimSystem::RegCloseKey(win::HKEY key) {
    if (key == win::HKEY_LOCAL_MACHINE || key == win::HKEY_CLASSES_ROOT) {
        return win::ERROR_SUCCESS;
    }
    // Closing the same handle twice fails the second time with ERROR_INVALID_HANDLE.
    if (keys_.erase(reinterpret_cast<std::uintptr_t>(key)) == 0) {
        return win::ERROR_INVALID_HANDLE;
    }
    return win::ERROR_SUCCESS;
}

}  // namespace winsim
