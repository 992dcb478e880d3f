// SPDX-License-Identifier: MIT
#include "start_folder_win32.h"

#include <windows.h>
// These need windows.h first.
#include <knownfolders.h>
#include <shlobj.h>

#include <filesystem>
#include <optional>
#include <string>

#include "form/start_folder.h"

std::optional<std::filesystem::path> ShortcutStartFolder() {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    GetStartupInfoW(&startup);
    form::TStartState state;
    // Explorer sets this when it starts a program through a .lnk file.
    state.started_from_shortcut = (startup.dwFlags & STARTF_TITLEISLINKNAME) != 0;
    if (!state.started_from_shortcut) return std::nullopt;
    // The buffer holds 32768 wide characters, the longest path Windows allows, and is then cut to
    // the length GetCurrentDirectoryW reports, which leaves out the terminator; a failed call
    // reports 0 and so leaves the folder empty.
    std::wstring folder(32768, L'\0');
    folder.resize(GetCurrentDirectoryW(static_cast<DWORD>(folder.size()), folder.data()));
    state.current = folder;
    std::wstring program(32768, L'\0');
    // A null module names this process's own executable; its parent folder is compared with the
    // current folder by form::StartFolder, and a failed call leaves an empty path.
    program.resize(GetModuleFileNameW(nullptr, program.data(), static_cast<DWORD>(program.size())));
    state.program_folder = std::filesystem::path(program).parent_path();
    // The shell allocates the returned string; it is copied into state.documents and then freed,
    // and documents is left unset when the lookup fails.
    PWSTR documents = nullptr;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Documents, 0, nullptr, &documents)))
        state.documents = documents;
    CoTaskMemFree(documents);
    return form::StartFolder(state);
}

void MoveToStartFolder() {
    if (const std::optional<std::filesystem::path> start = ShortcutStartFolder())
        SetCurrentDirectoryW(start->c_str());
}
