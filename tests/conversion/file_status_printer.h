// SPDX-License-Identifier: MIT
// Shows a FileStatus in a failed expectation as the text the user would see.
#pragma once

#include <ostream>

#include "failure.h"

namespace conversion {

inline void PrintTo(const FileStatus& status, std::ostream* out) {
    *out << (status.ok() ? std::string("success") : '"' + status.Message() + '"');
}

}  // namespace conversion
