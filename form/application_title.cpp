// SPDX-License-Identifier: MIT
#include "form/application_title.h"

namespace form {
namespace {

// The length in bytes of the UTF-8 character that `text` starts with.
std::size_t FirstCharacterLength(std::string_view text) {
    if (text.empty()) return 0;
    std::size_t length = 1;
    while (length < text.size() && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) {
        ++length;
    }
    return length;
}

}  // namespace

std::string ApplicationTitle(std::string_view programFile, TPathStyle style,
                             const TLowerCase& lowerCase) {
    std::string_view stem = programFile.substr(FileNameStart(programFile, style));
    stem = stem.substr(0, stem.find('.'));
    const std::size_t firstLength = FirstCharacterLength(stem);
    return std::string(stem.substr(0, firstLength)) + lowerCase(stem.substr(firstLength));
}

}  // namespace form
