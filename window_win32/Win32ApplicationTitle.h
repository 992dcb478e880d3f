// SPDX-License-Identifier: MIT
// form::ApplicationTitle for the Windows program, with the system's own lower case.
#pragma once

#include <string>
#include <string_view>

std::wstring ApplicationTitle(std::wstring_view programFile);

// The title of the program running now, from its own program file.
std::wstring RunningApplicationTitle();
