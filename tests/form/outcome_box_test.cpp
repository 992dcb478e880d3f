// SPDX-License-Identifier: MIT
#include "form/outcome_box.h"

#include <gtest/gtest.h>

namespace form {
namespace {

using conversion::OutcomeKind;

// One row: the outcome kind, and the icon and caption the box must show for it.
struct TBoxCase {
    const char* label;
    OutcomeKind kind;
    TBoxIcon icon;
    std::string caption;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const TBoxCase& c, std::ostream* out) { *out << c.label; }

std::string CaseLabel(const testing::TestParamInfo<TBoxCase>& test) { return test.param.label; }

class OutcomeBoxTest : public testing::TestWithParam<TBoxCase> {};

TEST_P(OutcomeBoxTest, IconAndCaptionFollowTheOutcome) {
    const TBoxCase& c = GetParam();
    // Vexaron is passed as the title, which appears as the caption only in the FileFailure row
    // below. The outcome's text must reach the box unchanged.
    const TOutcomeBox box = BoxForOutcome({c.kind, "the outcome's own text."}, "Vexaron");
    EXPECT_EQ(box.icon, c.icon);
    EXPECT_EQ(box.caption, c.caption);
    EXPECT_EQ(box.text, "the outcome's own text.");
}

// The three input problems share a warning icon and the caption Fehler, success shows an
// information icon, and a file failure shows an error icon under the given title.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, OutcomeBoxTest,
    testing::Values(
        TBoxCase{"SourcesMissing", OutcomeKind::SourcesMissing, TBoxIcon::Warning, "Fehler"},
        TBoxCase{"TargetMissing", OutcomeKind::TargetMissing, TBoxIcon::Warning, "Fehler"},
        TBoxCase{"TargetIsSource", OutcomeKind::TargetIsSource, TBoxIcon::Warning, "Fehler"},
        TBoxCase{"Success", OutcomeKind::Success, TBoxIcon::Information, "Information"},
        TBoxCase{"FileFailure", OutcomeKind::FileFailure, TBoxIcon::Error, "Vexaron"}),
    CaseLabel);

TEST(OutcomeBoxTest, FileFailureCarriesTheGivenTitle) {
    // A title other than Vexaron shows that the caption comes from the argument, not from a fixed
    // text.
    EXPECT_EQ(BoxForOutcome({OutcomeKind::FileFailure, "File not found."}, "Pairs").caption,
              "Pairs");
}

}  // namespace
}  // namespace form
