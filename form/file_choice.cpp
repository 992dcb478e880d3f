// SPDX-License-Identifier: MIT
#include "form/file_choice.h"

namespace form {
namespace {

// Whether the character at `index` ends a folder; `index` must lie inside `path`. Under Windows
// style "C:alpha.ptn" counts its colon at index 1 because an ASCII letter stands before it, while
// "1:alpha.ptn" does not.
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

// Walks back from the end and returns the index just past the first folder end it meets, which is
// the last one in the path. "C:\data\alpha.ptn" gives 8 under Windows style, but 0 under Posix
// style, where backslashes are ordinary characters. An empty path gives 0, and one ending in "/"
// gives its own size.
template <typename Char>
std::size_t FileNameStartOf(std::basic_string_view<Char> path, TPathStyle style) {
    for (std::size_t index = path.size(); index > 0; --index) {
        if (IsFolderEnd(path, index - 1, style)) return index;
    }
    return 0;
}

// Spelled out character by character so that one definition serves both `char` and `wchar_t`.
template <typename Char>
std::basic_string<Char> CorSuffix() {
    return {Char('.'), Char('c'), Char('o'), Char('r')};
}

template <typename Char>
std::basic_string<Char> DeriveTargetNameOf(std::basic_string_view<Char> chainFileName,
                                           TPathStyle style) {
    const std::size_t fileNameStart = FileNameStartOf(chainFileName, style);
    // The last full stop anywhere in the path is an extension's dot only if it lies in the
    // file-name part. "C:\my.data\alpha" has its dot at 5, before the name at 11, and gives
    // "C:\my.data\alpha.cor". "alpha.ptn" and "alpha." both give "alpha.cor", and
    // "archive.tar.ptn" gives "archive.tar.cor".
    const std::size_t extensionDot = chainFileName.rfind(Char('.'));
    const bool hasExtension = extensionDot != chainFileName.npos && extensionDot >= fileNameStart;
    std::basic_string<Char> target(hasExtension ? chainFileName.substr(0, extensionDot)
                                                : chainFileName);
    return target + CorSuffix<Char>();
}

// Maps only A to Z, so UTF-8 bytes and wide characters outside ASCII come back unchanged.
template <typename Char>
Char AsciiLower(Char character) {
    return character >= Char('A') && character <= Char('Z') ? Char(character - 'A' + 'a')
                                                            : character;
}

template <typename Char>
bool EndsInCorSuffix(std::basic_string_view<Char> fileName, TPathStyle style) {
    const std::basic_string<Char> suffix = CorSuffix<Char>();
    if (style == TPathStyle::Posix) return fileName.ends_with(suffix);
    // Names shorter than the suffix are refused here, before the subtraction below could wrap
    // around.
    if (fileName.size() < suffix.size()) return false;
    // The suffix is ASCII, and no other character folds to one of its letters.
    const std::basic_string_view<Char> end = fileName.substr(fileName.size() - suffix.size());
    for (std::size_t index = 0; index < suffix.size(); ++index) {
        if (AsciiLower(end[index]) != suffix[index]) return false;
    }
    return true;
}

template <typename Char>
std::basic_string<Char> EnsureCorSuffixOf(std::basic_string_view<Char> fileName, TPathStyle style) {
    std::basic_string<Char> result(fileName);
    // Another extension is kept rather than replaced: "alpha.ptn" becomes "alpha.ptn.cor", while
    // "result.Cor" stays as it is under Windows style.
    if (!EndsInCorSuffix(fileName, style)) result += CorSuffix<Char>();
    return result;
}

template <typename Char>
std::basic_string<Char> UnquotedFileNameOf(std::basic_string_view<Char> fieldText,
                                           TPathStyle style) {
    // Under Windows style, `"C:\a.ptn"` loses its quotes. A lone quote is too short and stays as
    // it is. Two quotes alone give an empty name. `"a"b"` holds a quote inside and also stays
    // whole.
    const bool quoted = style == TPathStyle::Windows && fieldText.size() >= 2 &&
                        fieldText.front() == Char('"') && fieldText.back() == Char('"') &&
                        fieldText.substr(1, fieldText.size() - 2).find(Char('"')) ==
                            std::basic_string_view<Char>::npos;
    if (!quoted) return std::basic_string<Char>(fieldText);
    return std::basic_string<Char>(fieldText.substr(1, fieldText.size() - 2));
}

template <typename Char>
std::optional<std::basic_string<Char>> ProposedTargetNameOf(
    std::basic_string_view<Char> chainFileName, TPathStyle style) {
    // An empty name stands for a dialog that has never had a confirmed choice, since a cancelled
    // dialog keeps its last name.
    if (chainFileName.empty()) return std::nullopt;
    return DeriveTargetNameOf(chainFileName, style);
}

template <typename Char>
std::optional<std::basic_string<Char>> ChosenCoordinateFileOf(std::basic_string_view<Char> chosen,
                                                              TPathStyle style) {
    if (chosen.empty()) return std::nullopt;
    return EnsureCorSuffixOf(chosen, style);
}

}  // namespace

// Each exported overload hands its view to the template for its character type, so narrow and wide
// names share one implementation.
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

std::string EnsureCorSuffix(std::string_view fileName, TPathStyle style) {
    return EnsureCorSuffixOf(fileName, style);
}
std::wstring EnsureCorSuffix(std::wstring_view fileName, TPathStyle style) {
    return EnsureCorSuffixOf(fileName, style);
}

std::optional<std::string> ProposedTargetName(std::string_view chainFileName, TPathStyle style) {
    return ProposedTargetNameOf(chainFileName, style);
}
std::optional<std::wstring> ProposedTargetName(std::wstring_view chainFileName, TPathStyle style) {
    return ProposedTargetNameOf(chainFileName, style);
}

std::optional<std::string> ChosenCoordinateFile(std::string_view chosen, TPathStyle style) {
    return ChosenCoordinateFileOf(chosen, style);
}
std::optional<std::wstring> ChosenCoordinateFile(std::wstring_view chosen, TPathStyle style) {
    return ChosenCoordinateFileOf(chosen, style);
}

std::string UnquotedFileName(std::string_view fieldText, TPathStyle style) {
    return UnquotedFileNameOf(fieldText, style);
}
std::wstring UnquotedFileName(std::wstring_view fieldText, TPathStyle style) {
    return UnquotedFileNameOf(fieldText, style);
}

}  // namespace form
