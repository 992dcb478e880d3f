// SPDX-License-Identifier: MIT
// vexaron-convert's command line, without any toolkit:
//   vexaron-convert CHAIN1 CHAIN2 TARGET [--symbols SYMBOLS]
//   vexaron-convert --help | --version
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace convert {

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
[[nodiscard]] ConvertCommandLine ParseConvertCommandLine(const std::vector<std::string>& arguments);

struct SymbolsResult {
    bool ok = false;
    std::vector<std::string> symbols;
    std::string error;
};

// The entries of a --symbols argument, one a character: a valid UTF-8 character up to
// U+00FF is that character's Latin-1 byte, as the window's list holds it; a valid UTF-8
// character beyond U+00FF has no such byte and is refused; any byte that is not part of
// valid UTF-8 is taken as it stands.
[[nodiscard]] SymbolsResult SymbolsFromArgument(std::string_view argument);

[[nodiscard]] std::string ConvertUsageText();

}  // namespace convert
