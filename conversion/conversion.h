// SPDX-License-Identifier: MIT
// The whole conversion in one call: checks the three names, reads both chains,
// writes the coordinate file and reports exactly one outcome. Needs no window.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace conversion {

enum class OutcomeKind { SourcesMissing, TargetMissing, TargetIsSource, Success, FileFailure };

// Which of the three named files an outcome is about.
enum class OutcomeFile { None, Source1, Source2, Target };

struct ConversionOutcome {
    OutcomeKind kind;
    std::string message;  // exactly the text the message box shows, full stop included
    // The file a failed file operation or a target that is a source concerns, so that a
    // command line can name it beside the window's text; None where the outcome concerns no
    // one file (success, a missing name, memory running out).
    OutcomeFile file = OutcomeFile::None;
};

// The texts the three name fields show before the user has named a file; a name equal
// to one of them counts as missing.
inline constexpr char kSource1Placeholder[] = "<Quelldatei1>";
inline constexpr char kSource2Placeholder[] = "<Quelldatei2>";
inline constexpr char kTargetPlaceholder[] = "<Koordinatendatei>";

// `symbols` are the symbol list entries in display order; the first byte of each entry
// is the symbol, empty entries are skipped.
ConversionOutcome RunConversion(const std::filesystem::path& name1,
                                const std::filesystem::path& name2,
                                const std::filesystem::path& name3,
                                const std::vector<std::string>& symbols);

}  // namespace conversion
