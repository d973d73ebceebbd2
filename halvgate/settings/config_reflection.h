// Reflection on Windows 9x: after the main window has rewritten the driver's items, a setup that
// asked for it (LocationCode 2 and CustomModifiable 2) gets the driver's configuration file
// copied to its custom location, so the copy there follows every change.
//
// CustomLocation names the destination file itself; the setup shapes it as the custom directory
// followed by HVCFG.CFG, the file the start-up loader takes from a custom directory.
#pragma once

namespace halvgate {

class CConfigReflection {
  public:
    virtual ~CConfigReflection() = default;

    // 1 when reflection is not asked for (nothing done) or the copy succeeded and the driver
    // was told to reload; 0 when the driver gave no path or the copy failed. Protection is off
    // during the copy and put back as it was found.
    int ReflectToCustomLocation();
};

}  // namespace halvgate
