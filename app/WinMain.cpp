// SPDX-License-Identifier: MIT
// Starts Vexaron on Windows: shows the one window and runs the message loop until the window
// is closed.
#include <windows.h>

#include <exception>
#include <string>

#include "Unit1.h"
#include "Win32ApplicationTitle.h"
#include "Win32UserDialogs.h"
#include "start_folder_win32.h"
#include "wide_text.h"

int WINAPI WinMain(HINSTANCE /*instance*/, HINSTANCE /*previous*/, LPSTR /*commandLine*/,
                   int showCommand) {
    // A run holds the window's thread for as long as it takes, on purpose, with the wait
    // cursor up. Without this the system would, after five seconds, swap the window for a
    // "not responding" ghost with the arrow cursor.
    DisableProcessWindowsGhosting();
    MoveToStartFolder();
    const std::wstring applicationTitle = RunningApplicationTitle();
    try {
        TWin32UserDialogs dialogs;
        TForm1 Form1(dialogs, applicationTitle, TOnDestroy::EndMessageLoop);
        Form1.Show(showCommand);
        return RunMessageLoop(Form1.Handle());
    } catch (const std::exception& failure) {
        MessageBoxW(nullptr, WideFromUtf8(failure.what()).c_str(), applicationTitle.c_str(),
                    MB_OK | MB_ICONERROR);
        return 1;
    }
}
