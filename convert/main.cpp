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
#include "form/outcome_box.h"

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
#else
// The arguments as the system passed them, bytes.
std::vector<std::string> Arguments(int argc, char* argv[]) {
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

std::filesystem::path FileName(const std::string& argument) { return argument; }
#endif

}  // namespace

int main(int argc, char* argv[]) {
    const std::vector<std::string> arguments = Arguments(argc, argv);
    const convert::ConvertCommandLine line = convert::ParseConvertCommandLine(arguments);
    switch (line.mode) {
        case convert::ConvertCommandLine::Mode::Help:
            std::fputs(convert::ConvertUsageText().c_str(), stdout);
            return 0;
        case convert::ConvertCommandLine::Mode::Version:
            std::fputs(VersionText("vexaron-convert").c_str(), stdout);
            return 0;
        case convert::ConvertCommandLine::Mode::UsageError:
            std::fprintf(stderr, "vexaron-convert: %s\n", line.error.c_str());
            std::fputs(convert::ConvertUsageText().c_str(), stderr);
            return 2;
        case convert::ConvertCommandLine::Mode::Convert:
            break;
    }
    const conversion::ConversionOutcome outcome = conversion::RunConversion(
        FileName(line.chain1), FileName(line.chain2), FileName(line.target), line.symbols);
    if (outcome.kind == conversion::OutcomeKind::Success) return 0;
    // The text of the box the window shows for this outcome; its caption is no concern here.
    const form::TOutcomeBox box = form::BoxForOutcome(outcome, "vexaron-convert");
    std::fprintf(stderr, "%s\n", box.text.c_str());
    return 1;
}
