/*
 * Reads the idle fields from the configuration header in the Windows directory, returning default
 * invalid settings on any failure and filling them only after a full, new-enough header read.
 */
#include "halvidle/idle_settings.h"

#include <string>

#include "common/config_paths.h"
#include "common/nt_protocol.h"
#include "platform/win32_api.h"

namespace halvidle {

IdleSettings ReadIdleSettings() {
    IdleSettings settings;
    std::string path;
    if (!halvern::CConfigPaths().BuildWindowsPath(halvern::CConfigPaths::kItemFileName, path)) {
        return settings;
    }
    const win::HFILE file = win::_lopen(path.c_str(), win::OF_READ);
    if (file <= 0) {
        return settings;
    }
    halvern::ConfigHeader header;
    const win::UINT read = win::_lread(file, header.bytes.data(), halvern::ConfigHeader::kSize);
    // Closed before any check, so no return path leaves the handle open.
    win::_lclose(file);
    if (read != halvern::ConfigHeader::kSize ||
        header.Version() < halvern::ConfigHeader::kFormatVersion) {
        return settings;
    }
    settings.valid = true;
    settings.idleActivation = header.IdleActivation();
    settings.idleSeconds = header.IdleTimeSeconds();
    return settings;
}

}  // namespace halvidle
