// SPDX-License-Identifier: MIT
// vexaron-convert: the window's conversion, from a script. Runs exactly the conversion the
// window runs and reports its outcome by exit status and the window's own text.
#include <cstdio>
#include <string>
#include <vector>

#include "conversion.h"
#include "convert_command_line.h"
#include "form/outcome_box.h"
#include "ProgramVersion.h"

int main(int argc, char* argv[]) {
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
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
    const conversion::ConversionOutcome outcome =
        conversion::RunConversion(line.chain1, line.chain2, line.target, line.symbols);
    if (outcome.kind == conversion::OutcomeKind::Success) return 0;
    // The text of the box the window shows for this outcome; its caption is no concern here.
    const form::TOutcomeBox box = form::BoxForOutcome(outcome, "vexaron-convert");
    std::fprintf(stderr, "%s\n", box.text.c_str());
    return 1;
}
