// SPDX-License-Identifier: MIT
// vexaron-convert: the window's conversion, from a script. Runs exactly the conversion the
// window runs and reports its outcome by exit status and the window's own text.
#if defined(_WIN32)
#define NOMINMAX
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
// After windows.h, whose types it needs.
#include <shellapi.h>
#endif

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "ProgramVersion.h"
#include "conversion.h"
#include "convert_command_line.h"

namespace {

#if defined(_WIN32)
// Windows hands a program its arguments in UTF-16, and the narrow argv is a lossy copy in
// the ANSI code page: the arguments are taken from the UTF-16 command line, as UTF-8.
std::vector<std::string> Arguments(int /*argc*/, char* /*argv*/[]) {
    std::vector<std::string> arguments;
    int count = 0;
    wchar_t** const words = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (words == nullptr) return arguments;
    for (int index = 1; index < count; ++index) {
        const std::wstring_view word(words[index]);
        const int size = ::WideCharToMultiByte(
            CP_UTF8, 0, word.data(), static_cast<int>(word.size()), nullptr, 0, nullptr, nullptr);
        std::string bytes(static_cast<std::size_t>(std::max(size, 0)), '\0');
        ::WideCharToMultiByte(CP_UTF8, 0, word.data(), static_cast<int>(word.size()), bytes.data(),
                              size, nullptr, nullptr);
        arguments.push_back(std::move(bytes));
    }
    ::LocalFree(words);
    return arguments;
}

// A file name from its UTF-8 argument.
std::filesystem::path FileName(const std::string& argument) {
    return std::filesystem::path(std::u8string(argument.begin(), argument.end()));
}

// UTF-8 text, lines ended by "\n". A console is given the characters themselves, whatever its
// code page; a file or pipe the UTF-8 bytes, each line ended in CR LF by the stream's text
// mode, as Windows text files end them.
void Print(std::FILE* stream, const std::string& text) {
    const HANDLE handle = ::GetStdHandle(stream == stderr ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    if (handle != nullptr && handle != INVALID_HANDLE_VALUE && ::GetConsoleMode(handle, &mode)) {
        const int size = ::MultiByteToWideChar(CP_UTF8, 0, text.data(),
                                               static_cast<int>(text.size()), nullptr, 0);
        std::wstring wide(static_cast<std::size_t>(std::max(size, 0)), L'\0');
        ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                              size);
        DWORD written = 0;
        ::WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
        return;
    }
    std::fputs(text.c_str(), stream);
}
#else
// The arguments as the system passed them, bytes.
std::vector<std::string> Arguments(int argc, char* argv[]) {
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

std::filesystem::path FileName(const std::string& argument) { return argument; }

// Text as it stands, lines ended by "\n".
void Print(std::FILE* stream, const std::string& text) { std::fputs(text.c_str(), stream); }
#endif

}  // namespace

int main(int argc, char* argv[]) {
    const std::vector<std::string> arguments = Arguments(argc, argv);
    const convert::ConvertCommandLine line = convert::ParseConvertCommandLine(arguments);
    switch (line.mode) {
        case convert::ConvertCommandLine::Mode::Help:
            Print(stdout, convert::ConvertUsageText());
            return 0;
        case convert::ConvertCommandLine::Mode::Version:
            Print(stdout, VersionText(convert::kProgramName));
            return 0;
        case convert::ConvertCommandLine::Mode::UsageError:
            Print(stderr, std::string(convert::kProgramName) + ": " + line.error + "\n" +
                              convert::ConvertUsageText());
            return 2;
        case convert::ConvertCommandLine::Mode::Convert:
            break;
    }
    const conversion::ConversionOutcome outcome = conversion::RunConversion(
        FileName(line.chain1), FileName(line.chain2), FileName(line.target), line.symbols);
    if (outcome.kind == conversion::OutcomeKind::Success) return 0;
    Print(stderr, convert::OutcomeLine(line, outcome));
    return 1;
}
