#include "halvgate/settings/field_password.h"

#include <algorithm>
#include <string>

namespace halvgate {

FieldPassword::FieldPassword(const ui::Dialog& dialog, int id, int maxChars) {
    std::string text = dialog.GetDlgItemText(id, std::clamp(maxChars, 0, kMaxChars) + 1);
    std::copy(text.begin(), text.end(), text_.begin());
    halvern::CPasswordCodec::Wipe(text.data(), text.size());
}

FieldPassword::~FieldPassword() {
    halvern::CPasswordCodec::Wipe(text_.data(), text_.size());
}

void FieldPassword::CopyText(std::span<std::uint8_t> destination) const {
    std::size_t i = 0;
    for (; i < destination.size() && i < kMaxChars && text_[i] != '\0'; ++i) {
        destination[i] = static_cast<std::uint8_t>(text_[i]);
    }
    std::fill(destination.begin() + static_cast<std::ptrdiff_t>(i), destination.end(),
              std::uint8_t{0});
}

void FieldPassword::Encode(std::span<win::BYTE, halvern::CPasswordCodec::kEncodedSize> encoded) {
    // The codec pads a copy in place; the field's own text stays comparable.
    std::array<char, kMaxChars + 1> padded = text_;
    halvern::CPasswordCodec().Encode(padded.data(), encoded.data());
    halvern::CPasswordCodec::Wipe(padded.data(), padded.size());
}

}  // namespace halvgate
