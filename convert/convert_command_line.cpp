// SPDX-License-Identifier: MIT
#include "convert_command_line.h"

#include <cstdint>
#include <cstdio>
#include <optional>

#include "form/layout.h"
#include "form/outcome_box.h"
#if defined(_WIN32)
#include "code_page.h"
#endif

namespace convert {

namespace {

// The code point of the valid UTF-8 sequence of two or more bytes at the start of `text`,
// and its length; nothing when it does not start with one.
struct Decoded {
    // Filled only for sequences of two to four bytes; a lone byte below 0x80 never produces a
    // Decoded.
    std::uint32_t code_point = 0;
    std::size_t length = 0;
};

// `text` must not be empty, since its first byte is read unchecked; SymbolsFromArgument calls it
// only while its argument is non-empty. For example, "€" (E2 82 AC) starts with the lead 0x2, then
// (0x2<<6)|0x02 is 0x82, then (0x82<<6)|0x2C is 0x20AC, with length 3.
std::optional<Decoded> DecodeMultiByte(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text[0]);
    std::size_t length = 0;
    std::uint32_t code_point = 0;
    std::uint32_t smallest = 0;
    // Leads C0 and C1 are left out because they can only begin over-long two-byte forms; 80 to BF
    // are continuation bytes and F5 to FF can never start UTF-8.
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
    // A sequence cut off by the end of the argument fails, so its lead byte is then taken on its
    // own.
    if (text.size() < length) return std::nullopt;
    for (std::size_t index = 1; index < length; ++index) {
        const auto byte = static_cast<unsigned char>(text[index]);
        // Every byte after the lead must have the form 10xxxxxx, and it adds its low six bits.
        if ((byte & 0xC0U) != 0x80U) return std::nullopt;
        code_point = (code_point << 6) | (byte & 0x3FU);
    }
    // Over-long forms, surrogates and code points beyond Unicode are no valid UTF-8.
    if (code_point < smallest || (code_point >= 0xD800 && code_point <= 0xDFFF) ||
        code_point > 0x10FFFF)
        return std::nullopt;
    return Decoded{code_point, length};
}

// Uses at least four hex digits, so 0x20AC gives "U+20AC" and 0x1F600 gives "U+1F600"; 16 bytes
// hold any 32-bit value in this form.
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

#if defined(_WIN32)
// Builds the UTF-16 form the platform call takes, splitting a code point above U+FFFF into a
// surrogate pair. For U+1F600 the offset is 0xF600, giving 0xD83D (0xD800 + 0x3D) followed by
// 0xDE00 (0xDC00 + 0x200).
std::optional<char> AnsiCodePageByte(std::uint32_t code_point) {
    std::wstring character;
    if (code_point < 0x10000) {
        character.push_back(static_cast<wchar_t>(code_point));
    } else {
        const std::uint32_t offset = code_point - 0x10000;
        character.push_back(static_cast<wchar_t>(0xD800 + (offset >> 10)));
        character.push_back(static_cast<wchar_t>(0xDC00 + (offset & 0x3FFU)));
    }
    return platform::AnsiCodePageByte(character);
}
#endif

}  // namespace

// Each code point up to U+00FF is its own byte. DecodeMultiByte yields only 0x80 and above, so "é"
// (C3 A9) decodes to 0xE9 and becomes the single byte 0xE9.
SymbolEncoding Latin1Encoding() {
    return {[](std::uint32_t code_point) -> std::optional<char> {
                if (code_point > 0xFF) return std::nullopt;
                return static_cast<char>(code_point);
            },
            " is beyond U+00FF and has no one-byte code"};
}

SymbolEncoding SystemSymbolEncoding() {
#if defined(_WIN32)
    // The code page number goes into the refusal text once, at the time the encoding is built.
    return {AnsiCodePageByte, " has no one-byte code in the system's code page (" +
                                  std::to_string(platform::AnsiCodePage()) + ")"};
#else
    return Latin1Encoding();
#endif
}

// At each step, a valid multi-byte character is replaced by its one encoded byte; otherwise one
// raw byte is taken as it stands. The first refusal stops the walk with ok left false. An empty
// argument gives ok with no symbols, and repeated symbols are kept.
SymbolsResult SymbolsFromArgument(std::string_view argument, const SymbolEncoding& encoding) {
    SymbolsResult result;
    while (!argument.empty()) {
        std::size_t length = 1;
        char byte = argument[0];
        if (const std::optional<Decoded> decoded = DecodeMultiByte(argument)) {
            const std::optional<char> encoded = encoding.byte_of(decoded->code_point);
            if (!encoded) {
                // With Latin-1, "a€" gives "--symbols: U+20AC \"€\" is beyond U+00FF and has no
                // one-byte code", quoting the original bytes of the character.
                result.error = "--symbols: " + CodePointName(decoded->code_point) + " \"" +
                               std::string(argument.substr(0, decoded->length)) + "\"" +
                               encoding.refusal;
                return result;
            }
            byte = *encoded;
            length = decoded->length;
        }
        result.symbols.emplace_back(1, byte);
        argument.remove_prefix(length);
    }
    result.ok = true;
    return result;
}

// Options and names may come in any order. Help and version return at once, but a usage error met
// earlier in the list returns first. When --symbols is given more than once, the last one wins.
ConvertCommandLine ParseConvertCommandLine(const std::vector<std::string>& arguments,
                                           const SymbolEncoding& encoding) {
    ConvertCommandLine line;
    line.symbols = DefaultSymbols();
    std::vector<std::string> names;
    bool options_ended = false;
    // Returns a copy of `line` marked as a usage error, so each caller can return it directly.
    const auto fail = [&line](std::string error) {
        line.mode = ConvertCommandLine::Mode::UsageError;
        line.error = std::move(error);
        return line;
    };
    for (std::size_t index = 0; index < arguments.size(); ++index) {
        const std::string& argument = arguments[index];
        // An empty string and a lone "-" are names, as is everything after "--".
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
                // A "--symbols" with nothing after it fails here instead of reading past the end
                // of the arguments.
                if (index + 1 >= arguments.size())
                    return fail("--symbols needs the list of symbols");
                value = arguments[++index];
            } else {
                // "--symbols=" with nothing after the sign gives an empty value, which
                // SymbolsFromArgument accepts as an empty list.
                value = argument.substr(std::string_view("--symbols=").size());
            }
            SymbolsResult symbols = SymbolsFromArgument(value, encoding);
            if (!symbols.ok) return fail(symbols.error);
            line.symbols = std::move(symbols.symbols);
        } else {
            return fail("unknown option " + argument);
        }
    }
    // The count is checked only after every argument is read, so "a b" fails with "got 2".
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
           "\"). Symbols are bytes: a character\n"
           "                     stands for its Latin-1 byte (on Windows its byte in the\n"
           "                     system's code page, as in the window: the euro sign is\n"
           "                     0x80 in Windows-1252), one without a one-byte code is\n"
           "                     refused, and bytes that are not valid UTF-8 are taken as\n"
           "                     they are.\n"
           "  --                 ends the options, for file names starting with \"-\".\n"
           "\n"
           "Exit status: 0 when the coordinate file is written (nothing is printed), 1 when\n"
           "the conversion fails (the program, the file and the window's message are printed\n"
           "on standard error), 2 for wrong usage.\n";
}

std::string OutcomeLine(const ConvertCommandLine& line,
                        const conversion::ConversionOutcome& outcome) {
    // The text of the box the window shows for this outcome; its caption is no concern here.
    const form::TOutcomeBox box = form::BoxForOutcome(outcome, kProgramName);
    // The file is named as the command line spelled it, and not by its converted path.
    std::string text = std::string(kProgramName) + ": ";
    switch (outcome.file) {
        case conversion::OutcomeFile::Source1:
            text += line.chain1 + ": ";
            break;
        case conversion::OutcomeFile::Source2:
            text += line.chain2 + ": ";
            break;
        case conversion::OutcomeFile::Target:
            text += line.target + ": ";
            break;
        case conversion::OutcomeFile::None:
            break;
    }
    return text + box.text + "\n";
}

}  // namespace convert
