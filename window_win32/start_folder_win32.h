// SPDX-License-Identifier: MIT
// Where a Windows window program starts: in the user's Documents folder when Explorer
// started it from a shortcut into the program's own folder (form/start_folder.h).
#pragma once

#include <filesystem>
#include <optional>

// The folder this process should move to, from how it was started; nothing where it stays.
[[nodiscard]] std::optional<std::filesystem::path> ShortcutStartFolder();

// Moves the process to ShortcutStartFolder(), where there is one.
void MoveToStartFolder();
