// SPDX-License-Identifier: MIT
// How the system's error numbers, from the file seam (system_files.h, the platform
// library), become the user's failures. The seam is the core's one way to the operating
// system's files; nothing else in the core calls the system itself.
#pragma once

#include <filesystem>

#include "failure.h"
#include "system_files.h"

namespace conversion::os {

// The user's failure for a system error number from an operation on `name`. This is the
// one place that knows which numbers become the named failures; other numbers are passed
// through.
FileStatus StatusFromOsError(int error_number, const std::filesystem::path& name);

}  // namespace conversion::os
