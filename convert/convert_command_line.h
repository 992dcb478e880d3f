// SPDX-License-Identifier: MIT
// vexaron-convert's command line, without any toolkit:
//   vexaron-convert CHAIN1 CHAIN2 TARGET [--symbols SYMBOLS]
//   vexaron-convert --help | --version
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "conversion.h"

namespace convert {

inline constexpr char kProgramName[] = "vexaron-convert";

// How a character of --symbols becomes a symbol byte, as the window's list makes it from a
// character typed there.
struct SymbolEncoding {
    // The byte of a Unicode character; nothing where it has no one-byte code.
    std::function<std::optional<char>(std::uint32_t code_point)> byte_of;
    // Completes the refusal of such a character: " is beyond U+00FF and has no one-byte code".
    std::string refusal;
};

// Latin-1, the byte of every character up to U+00FF: what the Linux window's list holds.
[[nodiscard]] SymbolEncoding Latin1Encoding();
// The system's own: Latin-1 on Linux; on Windows the ANSI code page, which the window's
// list takes its bytes from ("€" is byte 0x80 in Windows-1252).
[[nodiscard]] SymbolEncoding SystemSymbolEncoding();

struct ConvertCommandLine {
    enum class Mode { Convert, Help, Version, UsageError };
    Mode mode = Mode::UsageError;
    std::string chain1;
    std::string chain2;
    std::string target;
    // The symbol list's entries, one byte each, in order: the window's start-up list
    // unless --symbols is given.
    std::vector<std::string> symbols;
    std::string error;  // what is wrong with the arguments, for UsageError
};

// `arguments` without the program's name, as the system passed them (bytes).
[[nodiscard]] ConvertCommandLine ParseConvertCommandLine(
    const std::vector<std::string>& arguments,
    const SymbolEncoding& encoding = SystemSymbolEncoding());

struct SymbolsResult {
    bool ok = false;
    std::vector<std::string> symbols;
    std::string error;
};

// The entries of a --symbols argument, one a character: a valid UTF-8 character is its
// byte in `encoding` (with Latin-1, every character up to U+00FF), as the window's list
// holds it; one without a byte there is refused; any byte that is not part of valid UTF-8 is
// taken as it stands.
[[nodiscard]] SymbolsResult SymbolsFromArgument(
    std::string_view argument, const SymbolEncoding& encoding = SystemSymbolEncoding());

[[nodiscard]] std::string ConvertUsageText();

// The line printed on the standard error for a run that did not succeed: the program, the
// file it concerns as the command line named it, and the window's own text for it, as in
// "vexaron-convert: e.ptn: File not found.\n"; without a file where the outcome concerns none
// ("vexaron-convert: Out of memory.\n").
[[nodiscard]] std::string OutcomeLine(const ConvertCommandLine& line,
                                      const conversion::ConversionOutcome& outcome);

}  // namespace convert
