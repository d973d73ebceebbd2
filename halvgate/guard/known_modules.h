// The names SAFEMOD.CFG held when an add-mode scan of a drive began, looked up in constant time
// per file found. The answer is the one a search through every record gives: a file is known
// when its name equals, in name order, the name of any of those records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_set>

namespace halvgate {

class KnownModules {
  public:
    KnownModules() = default;
    // `records` holds `count` records of SAFEMOD.CFG back to back.
    KnownModules(const std::uint8_t* records, std::size_t count);

    bool Contains(const std::uint8_t* record) const;
    bool Empty() const { return names_.empty(); }

  private:
    std::unordered_set<std::string> names_;  // folded names
};

}  // namespace halvgate
