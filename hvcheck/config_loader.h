// hvcheck's work at Windows start: when a custom configuration directory is chosen, copy the
// configuration kept there into the place the protection driver reads it from and make the
// driver take it up. It shows nothing and reports nothing.
#pragma once

#include <string>

namespace hvcheck {

class CConfigLoader {
  public:
    // The registry text read with this capacity (terminator included); a longer value reads as
    // absent.
    static constexpr unsigned kNtLocationCapacity = 250;

    virtual ~CConfigLoader() = default;

    // NT: ask the driver whether a loader already ran in this boot; if not, say that one
    // starts, copy DO2000IF.CFG and DO2000MF.CFG from the custom directory (when one is in use)
    // into the Windows directory and send the reload.
    void RunNt();
    // Windows 9x: copying HVCFG.CFG onto the driver's own configuration file is not built yet;
    // until then the loader leaves the machine untouched.
    void RunWin9x();

    // The custom directory of the NT family: `nConfigLoc` is 1 and `ConfigLocation` can be
    // read. False (and `directory` untouched) otherwise.
    static bool ReadNtCustomDirectory(std::string& directory);
    // `directory`, a backslash unless it ends with one, and `fileName`.
    static std::string JoinFileName(const std::string& directory, const char* fileName);
};

}  // namespace hvcheck
