// SPDX-License-Identifier: MIT
// The title the program goes by, taken from its program file: the file name without its
// folder, cut before its first ".", every character after the first in lower case. So the
// program file VEXARON.EXE is titled "Vexaron". Error boxes carry it as their caption.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "form/file_choice.h"

namespace form {

// Lower-cases UTF-8 text by the platform's own rules, which know more letters than ASCII.
using TLowerCase = std::function<std::string(std::string_view)>;

// `programFile` is the program file's path in UTF-8.
std::string ApplicationTitle(std::string_view programFile, TPathStyle style,
                             const TLowerCase& lowerCase);

}  // namespace form
