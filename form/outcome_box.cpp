// SPDX-License-Identifier: MIT
#include "form/outcome_box.h"

namespace form {

TOutcomeBox BoxForOutcome(const conversion::ConversionOutcome& outcome,
                          std::string_view applicationTitle) {
    switch (outcome.kind) {
        case conversion::OutcomeKind::SourcesMissing:
        case conversion::OutcomeKind::TargetMissing:
        case conversion::OutcomeKind::TargetIsSource:
            // The three check failures fall through to one warning box, whose text is the
            // outcome's message unchanged.
            return {TBoxIcon::Warning, "Fehler", outcome.message};
        case conversion::OutcomeKind::Success:
            return {TBoxIcon::Information, "Information", outcome.message};
        case conversion::OutcomeKind::FileFailure:
            break;
    }
    // Reached by FileFailure and by any kind value not named in the switch, both shown as errors
    // captioned with the title.
    return {TBoxIcon::Error, std::string(applicationTitle), outcome.message};
}

}  // namespace form
