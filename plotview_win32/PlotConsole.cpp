// SPDX-License-Identifier: MIT
#include "PlotConsole.h"

#include <climits>

#include "wide_text.h"

namespace {

// A standard handle this process was given that can be written to: a pipe, a file or a
// console.
HANDLE GivenHandle(DWORD which) {
    HANDLE handle = GetStdHandle(which);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return nullptr;
    return GetFileType(handle) == FILE_TYPE_UNKNOWN ? nullptr : handle;
}

}  // namespace

TConsoleOutput::TConsoleOutput()
    : output_(GivenHandle(STD_OUTPUT_HANDLE)), error_(GivenHandle(STD_ERROR_HANDLE)) {
    if (output_ != nullptr && error_ != nullptr) return;
    if (AttachConsole(ATTACH_PARENT_PROCESS)) {
        console_ =
            CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
        if (console_ == INVALID_HANDLE_VALUE) console_ = nullptr;
    }
    if (output_ == nullptr) output_ = console_;
    if (error_ == nullptr) error_ = console_ != nullptr ? console_ : output_;
    if (output_ == nullptr) output_ = error_;
}

TConsoleOutput::~TConsoleOutput() {
    if (console_ != nullptr) CloseHandle(console_);
}

void TConsoleOutput::Write(HANDLE handle, std::string_view text) {
    DWORD mode = 0;
    if (GetConsoleMode(handle, &mode)) {
        // A console takes the characters themselves, whatever its code page.
        const std::wstring wide = WideFromUtf8(text);
        DWORD written = 0;
        WriteConsoleW(handle, wide.c_str(), static_cast<DWORD>(wide.size()), &written, nullptr);
        return;
    }
    // A file or pipe takes the UTF-8 bytes with each line ended in CR LF, as Windows text
    // files end them and as vexaron-convert.exe's C library writes its lines.
    std::string lines;
    lines.reserve(text.size() + text.size() / 16);
    for (const char character : text) {
        if (character == '\n') lines.push_back('\r');
        lines.push_back(character);
    }
    text = lines;
    while (!text.empty()) {
        const DWORD chunk = text.size() > INT_MAX ? INT_MAX : static_cast<DWORD>(text.size());
        DWORD written = 0;
        if (!WriteFile(handle, text.data(), chunk, &written, nullptr) || written == 0) return;
        text.remove_prefix(written);
    }
}

void TConsoleOutput::Out(std::string_view text) {
    if (output_ != nullptr) {
        Write(output_, text);
    } else {
        boxed_ += text;
    }
}

void TConsoleOutput::Err(std::string_view text) {
    if (error_ != nullptr) {
        Write(error_, text);
    } else {
        boxed_ += text;
        boxed_error_ = true;
    }
}

void TConsoleOutput::ShowInBoxIfNoOutput(const std::wstring& caption) {
    if (HasOutput() || boxed_.empty()) return;
    MessageBoxW(nullptr, WideFromUtf8(boxed_).c_str(), caption.c_str(),
                static_cast<UINT>(MB_OK | (boxed_error_ ? MB_ICONERROR : MB_ICONINFORMATION)));
    boxed_.clear();
}
