// The idle-activation settings Halvidle hands to the activation library: two fields of the
// configuration header at the start of DO2000IF.CFG in the Windows directory.
#pragma once

#include <cstdint>

namespace halvidle {

struct IdleSettings {
    bool valid = false;                // the whole header was read and its version is 3 or more
    std::uint32_t idleActivation = 0;  // the header's word at offset 24
    std::uint32_t idleSeconds = 0;     // its double word at offset 26
};

// Reads the 102 header bytes directly, without checking the checksum. A missing or short file,
// or a version below 3, gives invalid settings with flag and time 0.
IdleSettings ReadIdleSettings();

}  // namespace halvidle
