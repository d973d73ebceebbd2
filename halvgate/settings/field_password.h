// A password read from a dialog field, at most a given number of characters, held in a fixed
// buffer that is wiped when it goes, so that the clear text lives no longer than its use.
#pragma once

#include <array>
#include <span>

#include "common/password_codec.h"
#include "ui/dialog.h"

namespace halvgate {

class FieldPassword {
  public:
    static constexpr int kMaxChars = 16;

    // Reads at most `maxChars` characters (up to kMaxChars) of the field's text.
    FieldPassword(const ui::Dialog& dialog, int id, int maxChars);
    ~FieldPassword();
    FieldPassword(const FieldPassword&) = delete;
    FieldPassword& operator=(const FieldPassword&) = delete;

    bool Empty() const { return text_[0] == '\0'; }
    bool SameAs(const FieldPassword& other) const { return text_ == other.text_; }
    // The text as typed, NUL-padded to the destination's size (cut to it when longer).
    void CopyText(std::span<std::uint8_t> destination) const;
    // The 16-byte encoded form.
    void Encode(std::span<win::BYTE, halvern::CPasswordCodec::kEncodedSize> encoded);

  private:
    std::array<char, kMaxChars + 1> text_{};
};

}  // namespace halvgate
