#include "hvcheck/hvcheck_app.h"

#include "common/os_family.h"
#include "common/registry_keys.h"
#include "hvcheck/config_loader.h"

namespace hvcheck {

bool CHvcheckApp::InitInstance() {
    // The dialog framework draws its controls in 3-D already; nothing to enable.
    CConfigLoader loader;
    if (halvern::IsWindows9x(halvern::COsFamily().GetPlatformId())) {
        loader.RunWin9x();
    } else {
        loader.RunNt();
    }
    return false;
}

}  // namespace hvcheck
