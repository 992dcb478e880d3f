// SPDX-License-Identifier: MIT
#include "convert_command_line.h"

#include <cstdint>
#include <cstdio>
#include <optional>

#include "form/layout.h"

namespace convert {

namespace {

// The code point of the valid UTF-8 sequence of two or more bytes at the start of `text`,
// and its length; nothing when it does not start with one.
struct Decoded {
    std::uint32_t code_point = 0;
    std::size_t length = 0;
};

std::optional<Decoded> DecodeMultiByte(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text[0]);
    std::size_t length = 0;
    std::uint32_t code_point = 0;
    std::uint32_t smallest = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code_point = lead & 0x1FU;
        smallest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code_point = lead & 0x0FU;
        smallest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code_point = lead & 0x07U;
        smallest = 0x10000;
    } else {
        return std::nullopt;
    }
    if (text.size() < length) return std::nullopt;
    for (std::size_t index = 1; index < length; ++index) {
        const auto byte = static_cast<unsigned char>(text[index]);
        if ((byte & 0xC0U) != 0x80U) return std::nullopt;
        code_point = (code_point << 6) | (byte & 0x3FU);
    }
    // Over-long forms, surrogates and code points beyond Unicode are no valid UTF-8.
    if (code_point < smallest || (code_point >= 0xD800 && code_point <= 0xDFFF) ||
        code_point > 0x10FFFF)
        return std::nullopt;
    return Decoded{code_point, length};
}

std::string CodePointName(std::uint32_t code_point) {
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(code_point));
    return name;
}

std::vector<std::string> DefaultSymbols() {
    std::vector<std::string> symbols;
    for (const char symbol : form::kDefaultSymbols) symbols.emplace_back(1, symbol);
    return symbols;
}

}  // namespace

SymbolsResult SymbolsFromArgument(std::string_view argument) {
    SymbolsResult result;
    while (!argument.empty()) {
        std::size_t length = 1;
        char byte = argument[0];
        if (const std::optional<Decoded> decoded = DecodeMultiByte(argument)) {
            if (decoded->code_point > 0xFF) {
                result.error = "--symbols: " + CodePointName(decoded->code_point) + " \"" +
                               std::string(argument.substr(0, decoded->length)) +
                               "\" is beyond U+00FF and has no one-byte code";
                return result;
            }
            byte = static_cast<char>(decoded->code_point);
            length = decoded->length;
        }
        result.symbols.emplace_back(1, byte);
        argument.remove_prefix(length);
    }
    result.ok = true;
    return result;
}

ConvertCommandLine ParseConvertCommandLine(const std::vector<std::string>& arguments) {
    ConvertCommandLine line;
    line.symbols = DefaultSymbols();
    std::vector<std::string> names;
    bool options_ended = false;
    const auto fail = [&line](std::string error) {
        line.mode = ConvertCommandLine::Mode::UsageError;
        line.error = std::move(error);
        return line;
    };
    for (std::size_t index = 0; index < arguments.size(); ++index) {
        const std::string& argument = arguments[index];
        if (options_ended || argument.size() < 2 || argument[0] != '-') {
            names.push_back(argument);
            continue;
        }
        if (argument == "--") {
            options_ended = true;
        } else if (argument == "-h" || argument == "--help") {
            line.mode = ConvertCommandLine::Mode::Help;
            return line;
        } else if (argument == "--version") {
            line.mode = ConvertCommandLine::Mode::Version;
            return line;
        } else if (argument == "--symbols" || argument.starts_with("--symbols=")) {
            std::string value;
            if (argument == "--symbols") {
                if (index + 1 >= arguments.size())
                    return fail("--symbols needs the list of symbols");
                value = arguments[++index];
            } else {
                value = argument.substr(std::string_view("--symbols=").size());
            }
            SymbolsResult symbols = SymbolsFromArgument(value);
            if (!symbols.ok) return fail(symbols.error);
            line.symbols = std::move(symbols.symbols);
        } else {
            return fail("unknown option " + argument);
        }
    }
    if (names.size() != 3)
        return fail("expected three files, CHAIN1 CHAIN2 TARGET, got " +
                    std::to_string(names.size()));
    line.mode = ConvertCommandLine::Mode::Convert;
    line.chain1 = names[0];
    line.chain2 = names[1];
    line.target = names[2];
    return line;
}

std::string ConvertUsageText() {
    return "Usage: vexaron-convert CHAIN1 CHAIN2 TARGET [--symbols SYMBOLS]\n"
           "       vexaron-convert --help | --version\n"
           "Writes the coordinate file TARGET for the chains on the first lines of the chain\n"
           "files CHAIN1 and CHAIN2, exactly as the Vexaron window does: every pair of\n"
           "positions at which both chains hold the same listed symbol.\n"
           "\n"
           "  --symbols SYMBOLS  the symbol list, one character an entry, in order (default\n"
           "                     \"" +
           std::string(form::kDefaultSymbols) +
           "\"). Symbols are bytes: a UTF-8\n"
           "                     character up to U+00FF stands for its Latin-1 byte, one\n"
           "                     beyond U+00FF is refused, and bytes that are not valid\n"
           "                     UTF-8 are taken as they are.\n"
           "  --                 ends the options, for file names starting with \"-\".\n"
           "\n"
           "Exit status: 0 when the coordinate file is written (nothing is printed), 1 when\n"
           "the conversion fails (its message is printed on standard error), 2 for wrong\n"
           "usage.\n";
}

}  // namespace convert
