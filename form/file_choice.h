// SPDX-License-Identifier: MIT
// What the three Browse buttons show and what they make of the chosen names: the dialogs'
// filters, the coordinate-file name proposed next to the first chain file, and the ".cor"
// every chosen coordinate file ends in. Names come as UTF-8 (`std::string`) or as the
// system's wide characters (`std::wstring`, UTF-16 on Windows); only ASCII characters are
// looked at, so either form is taken exactly as it stands.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace form {

// One entry of a file dialog's filter. `description` is what the dialog lists (and, on
// toolkits that parse it, also says which names it shows); `pattern` is the matching rule.
struct TFileFilter {
    std::string_view description;
    std::string_view pattern;
};

inline constexpr TFileFilter kChainFileFilter{"Proteinkettendatei (*.ptn)", "*.PTN"};
inline constexpr TFileFilter kCoordinateFileFilter{"Koordinatendatei (*.cor)", "*.COR"};

// Which characters end a folder in a path. "/" always does; Windows also takes "\" and the
// colon of a drive ("C:alpha.ptn" names alpha.ptn on drive C).
enum class TPathStyle { Posix, Windows };
#ifdef _WIN32
inline constexpr TPathStyle kNativePathStyle = TPathStyle::Windows;
#else
inline constexpr TPathStyle kNativePathStyle = TPathStyle::Posix;
#endif

// Where the file-name part of `path` begins: just after its last folder end, or 0.
std::size_t FileNameStart(std::string_view path, TPathStyle style);
std::size_t FileNameStart(std::wstring_view path, TPathStyle style);

// The coordinate-file name proposed next to a chosen chain file: its extension replaced by
// "cor". Only the file-name part is looked at, so a full stop in a folder name never moves
// the proposal into another folder; a name without an extension gets ".cor" appended, one
// ending in "." gets "cor".
std::string DeriveTargetName(std::string_view chainFileName, TPathStyle style = kNativePathStyle);
std::wstring DeriveTargetName(std::wstring_view chainFileName, TPathStyle style = kNativePathStyle);

// `fileName` unchanged if it already ends in ".cor", otherwise with ".cor" appended. On
// Windows, whose file system compares names without regard to case, "result.COR" already
// ends in ".cor"; on Linux case counts, and it becomes "result.COR.cor".
std::string EnsureCorSuffix(std::string_view fileName, TPathStyle style = kNativePathStyle);
std::wstring EnsureCorSuffix(std::wstring_view fileName, TPathStyle style = kNativePathStyle);

// What Edit3 shows after the first chain file's dialog has closed with `chainFileName` as
// its current name: the derived name, or nothing (Edit3 keeps its text) when the dialog has
// never had a confirmed choice.
std::optional<std::string> ProposedTargetName(std::string_view chainFileName,
                                              TPathStyle style = kNativePathStyle);
std::optional<std::wstring> ProposedTargetName(std::wstring_view chainFileName,
                                               TPathStyle style = kNativePathStyle);

// The name the save dialog keeps, and Edit3 shows, after it has closed with `chosen` as its
// current name: the suffixed name, or nothing (neither changes) when the dialog has never
// had a confirmed choice.
std::optional<std::string> ChosenCoordinateFile(std::string_view chosen,
                                                TPathStyle style = kNativePathStyle);
std::optional<std::wstring> ChosenCoordinateFile(std::wstring_view chosen,
                                                 TPathStyle style = kNativePathStyle);

// The name a run uses for what a field holds. On Windows a name wholly enclosed in one pair
// of double quotes, as Explorer's "Copy as path" gives it, is used without them: a Windows
// name cannot hold a double quote, so no name that could open a file changes. On Linux,
// where a name may hold quotes, every name is used as it stands.
std::string UnquotedFileName(std::string_view fieldText, TPathStyle style = kNativePathStyle);
std::wstring UnquotedFileName(std::wstring_view fieldText, TPathStyle style = kNativePathStyle);

}  // namespace form
