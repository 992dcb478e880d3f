// SPDX-License-Identifier: MIT
// The folder a window program starts in. Explorer starts a program from a shortcut in the
// shortcut's "Start in" folder; the installer's shortcuts, and the ones Explorer makes by
// hand, name the program's own folder there (Program Files\Vexaron), where no user's file
// belongs and none may be written. Started so, a window program moves to the user's
// Documents folder, so that a bare file name and the first file dialog go there. Any other
// folder it was started in, from a shortcut or a console, stands.
#pragma once

#include <filesystem>
#include <optional>

namespace form {

struct TStartState {
    bool started_from_shortcut = false;    // Explorer started it through a .lnk
    std::filesystem::path current;         // the folder it was started in
    std::filesystem::path program_folder;  // the folder that holds the program
    std::filesystem::path documents;       // the user's Documents folder; empty where unknown
};

// The folder to move to; nothing where the program stays where it was started.
[[nodiscard]] std::optional<std::filesystem::path> StartFolder(const TStartState& state);

}  // namespace form
