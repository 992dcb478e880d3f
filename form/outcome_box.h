// SPDX-License-Identifier: MIT
// Which message box reports each outcome of a run: its icon, caption and text.
#pragma once

#include <string>
#include <string_view>

#include "conversion.h"

namespace form {

enum class TBoxIcon { Warning, Information, Error };

struct TOutcomeBox {
    TBoxIcon icon;
    std::string caption;  // UTF-8
    std::string text;     // UTF-8
};

// Check failures, a target that is one of the sources among them, are warnings captioned
// "Fehler"; success is information captioned "Information"; a failed file operation is an
// error captioned with `applicationTitle`. Every box has one OK button.
TOutcomeBox BoxForOutcome(const conversion::ConversionOutcome& outcome,
                          std::string_view applicationTitle);

}  // namespace form
