// SPDX-License-Identifier: MIT
#include "ProgramVersion.h"

#include "vexaron_version.h"

// Starts with the program name exactly as given, whatever its case or length.
std::string VersionText(std::string_view program) {
    std::string text(program);
    // VEXARON_VERSION_STRING must expand to a string literal, because it is joined to the
    // neighbouring literals at compile time and appended in one step.
    text += " " VEXARON_VERSION_STRING
            "\n"
            "Copyright (c) 2026 The Vexaron developers\n"
            "Free software under the MIT License; it comes with no warranty.\n";
    return text;
}
