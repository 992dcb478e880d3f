// SPDX-License-Identifier: MIT
#include "form/start_folder.h"

#include <cwctype>
#include <system_error>

namespace form {

namespace {

// The folder's name without a closing separator, compared as the system compares names:
// on Windows without regard to case.
std::filesystem::path::string_type Comparable(const std::filesystem::path& folder) {
    std::filesystem::path::string_type name = folder.lexically_normal().native();
    while (name.size() > 1 && (name.back() == '/' || name.back() == '\\')) name.pop_back();
#if defined(_WIN32)
    for (wchar_t& character : name) character = static_cast<wchar_t>(std::towupper(character));
#endif
    return name;
}

bool SameFolder(const std::filesystem::path& one, const std::filesystem::path& other) {
    if (one.empty() || other.empty()) return false;
    if (Comparable(one) == Comparable(other)) return true;
    // The same folder under another spelling: a short name, a link.
    std::error_code error;
    return std::filesystem::equivalent(one, other, error) && !error;
}

}  // namespace

std::optional<std::filesystem::path> StartFolder(const TStartState& state) {
    if (!state.started_from_shortcut || state.documents.empty()) return std::nullopt;
    if (!SameFolder(state.current, state.program_folder)) return std::nullopt;
    return state.documents;
}

}  // namespace form
