// SPDX-License-Identifier: MIT
#include "os_files.h"

namespace conversion::os {

// The platform judges each number together with the file name, so the same number may map
// differently for different names. Four of its meanings become named kinds; Other breaks out of
// the switch.
FileStatus StatusFromOsError(int error_number, const std::filesystem::path& name) {
    switch (platform::MeaningOf(error_number, name)) {
        case platform::ErrorMeaning::FileNotFound:
            return FileStatus::Failed(FailureKind::FileNotFound);
        case platform::ErrorMeaning::PathNotFound:
            return FileStatus::Failed(FailureKind::PathNotFound);
        case platform::ErrorMeaning::TooManyOpenFiles:
            return FileStatus::Failed(FailureKind::TooManyOpenFiles);
        case platform::ErrorMeaning::AccessDenied:
            return FileStatus::Failed(FailureKind::AccessDenied);
        case platform::ErrorMeaning::Other:
            break;
    }
    // Reached only through Other: the number is kept unchanged and later shown as "I/O error n".
    return FileStatus::Failed(OsError{error_number});
}

}  // namespace conversion::os
