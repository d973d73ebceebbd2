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
    static constexpr unsigned kWin9xLocationCapacity = 180;
    // What the custom directory holds on Windows 9x: the driver's configuration file.
    static constexpr const char* kWin9xConfigFileName = "HVCFG.CFG";

    virtual ~CConfigLoader() = default;

    // NT: ask the driver whether a loader already ran in this boot; if not, say that one
    // starts, copy DO2000IF.CFG and DO2000MF.CFG from the custom directory (when one is in use)
    // into the Windows directory and send the reload.
    void RunNt();
    // Windows 9x: when a custom directory is in use, ask the driver where its configuration
    // file is, switch protection off, copy HVCFG.CFG from the custom directory onto that file,
    // make the driver reload it when the copy succeeded, and put the switch back as it was.
    void RunWin9x();

    // The custom directory of the NT family: `nConfigLoc` is 1 and `ConfigLocation` can be
    // read. False (and `directory` untouched) otherwise.
    static bool ReadNtCustomDirectory(std::string& directory);
    // The custom directory of Windows 9x: `LocationCode` is 1 (one byte) and `CustomLocation`
    // can be read. False (and `directory` untouched) otherwise.
    static bool ReadWin9xCustomDirectory(std::string& directory);
    // `directory`, a backslash unless it ends with one, and `fileName`.
    static std::string JoinFileName(const std::string& directory, const char* fileName);
};

}  // namespace hvcheck
