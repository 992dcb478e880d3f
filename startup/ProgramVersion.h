// SPDX-License-Identifier: MIT
// The text a program of ours prints for --version.
#pragma once

#include <string>
#include <string_view>

// "<program> <version>", then the copyright and the license, each line ended.
std::string VersionText(std::string_view program);
