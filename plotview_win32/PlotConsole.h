// SPDX-License-Identifier: MIT
// Where the command line's messages go from a program of the GUI subsystem, which Windows
// starts without a console: to the standard output and error it was handed (a pipe or a
// file), else to the console of the program that started it (cmd.exe, PowerShell), else,
// started from Explorer or a shortcut, into a message box.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

class TConsoleOutput {
  public:
    TConsoleOutput();
    ~TConsoleOutput();
    TConsoleOutput(const TConsoleOutput&) = delete;
    TConsoleOutput& operator=(const TConsoleOutput&) = delete;

    // Whether the text reaches a console, a pipe or a file; false: a message box shows it.
    [[nodiscard]] bool HasOutput() const { return output_ != nullptr; }

    // UTF-8 text, its lines ended by "\n": a console shows the characters, a file or pipe
    // gets the bytes with the lines ended in CR LF.
    void Out(std::string_view text);
    void Err(std::string_view text);
    // Where there is no output, shows what was written in one box, an error box where
    // anything went to Err; otherwise does nothing.
    void ShowInBoxIfNoOutput(const std::wstring& caption);

  private:
    static void Write(HANDLE handle, std::string_view text);

    HANDLE output_ = nullptr;
    HANDLE error_ = nullptr;
    HANDLE console_ = nullptr;  // CONOUT$ of the parent's console, which this object closes
    std::string boxed_;         // what goes into the box where there is no output
    bool boxed_error_ = false;
};
