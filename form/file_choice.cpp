// SPDX-License-Identifier: MIT
#include "form/file_choice.h"

namespace form {
namespace {

template <typename Char>
bool IsFolderEnd(std::basic_string_view<Char> path, std::size_t index, TPathStyle style) {
    const Char character = path[index];
    if (character == Char('/')) return true;
    if (style == TPathStyle::Posix) return false;
    if (character == Char('\\')) return true;
    // Only a drive's colon ends a folder; elsewhere a colon would name a stream of the file.
    if (character != Char(':') || index != 1) return false;
    const Char drive = path[0];
    return (drive >= Char('A') && drive <= Char('Z')) || (drive >= Char('a') && drive <= Char('z'));
}

template <typename Char>
std::size_t FileNameStartOf(std::basic_string_view<Char> path, TPathStyle style) {
    for (std::size_t index = path.size(); index > 0; --index) {
        if (IsFolderEnd(path, index - 1, style)) return index;
    }
    return 0;
}

template <typename Char>
std::basic_string<Char> CorSuffix() {
    return {Char('.'), Char('c'), Char('o'), Char('r')};
}

template <typename Char>
std::basic_string<Char> DeriveTargetNameOf(std::basic_string_view<Char> chainFileName,
                                           TPathStyle style) {
    const std::size_t fileNameStart = FileNameStartOf(chainFileName, style);
    const std::size_t extensionDot = chainFileName.rfind(Char('.'));
    const bool hasExtension = extensionDot != chainFileName.npos && extensionDot >= fileNameStart;
    std::basic_string<Char> target(hasExtension ? chainFileName.substr(0, extensionDot)
                                                : chainFileName);
    return target + CorSuffix<Char>();
}

template <typename Char>
std::basic_string<Char> EnsureCorSuffixOf(std::basic_string_view<Char> fileName) {
    std::basic_string<Char> result(fileName);
    if (!fileName.ends_with(CorSuffix<Char>())) result += CorSuffix<Char>();
    return result;
}

template <typename Char>
std::optional<std::basic_string<Char>> ProposedTargetNameOf(
    std::basic_string_view<Char> chainFileName, TPathStyle style) {
    if (chainFileName.empty()) return std::nullopt;
    return DeriveTargetNameOf(chainFileName, style);
}

template <typename Char>
std::optional<std::basic_string<Char>> ChosenCoordinateFileOf(std::basic_string_view<Char> chosen) {
    if (chosen.empty()) return std::nullopt;
    return EnsureCorSuffixOf(chosen);
}

}  // namespace

std::size_t FileNameStart(std::string_view path, TPathStyle style) {
    return FileNameStartOf(path, style);
}
std::size_t FileNameStart(std::wstring_view path, TPathStyle style) {
    return FileNameStartOf(path, style);
}

std::string DeriveTargetName(std::string_view chainFileName, TPathStyle style) {
    return DeriveTargetNameOf(chainFileName, style);
}
std::wstring DeriveTargetName(std::wstring_view chainFileName, TPathStyle style) {
    return DeriveTargetNameOf(chainFileName, style);
}

std::string EnsureCorSuffix(std::string_view fileName) { return EnsureCorSuffixOf(fileName); }
std::wstring EnsureCorSuffix(std::wstring_view fileName) { return EnsureCorSuffixOf(fileName); }

std::optional<std::string> ProposedTargetName(std::string_view chainFileName, TPathStyle style) {
    return ProposedTargetNameOf(chainFileName, style);
}
std::optional<std::wstring> ProposedTargetName(std::wstring_view chainFileName, TPathStyle style) {
    return ProposedTargetNameOf(chainFileName, style);
}

std::optional<std::string> ChosenCoordinateFile(std::string_view chosen) {
    return ChosenCoordinateFileOf(chosen);
}
std::optional<std::wstring> ChosenCoordinateFile(std::wstring_view chosen) {
    return ChosenCoordinateFileOf(chosen);
}

}  // namespace form
