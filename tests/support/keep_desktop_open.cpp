// SPDX-License-Identifier: MIT
// Runs for as long as the Wine test run, so that Wine's desktop stays open between the
// test programs. Without it, every window test starts the desktop process anew, that
// process inherits the test's output pipe, and ctest waits for it to end (many seconds
// after the test) before it counts the test as finished.
//   keep_desktop_open.exe READY-FILE   creates READY-FILE once the desktop is open
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

int main(int argc, char** argv) {
    // A message-only window: it ties this process to the desktop, shows nothing and never
    // takes the focus from a test's window. Creating it waits for the desktop to be open.
    const HWND window = ::CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                          nullptr, nullptr);
    if (window == nullptr) return 1;
    if (argc > 1) {
        const HANDLE ready = ::CreateFileA(argv[1], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                           FILE_ATTRIBUTE_NORMAL, nullptr);
        if (ready == INVALID_HANDLE_VALUE) return 1;
        ::CloseHandle(ready);
    }
    MSG message;
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) ::DispatchMessageW(&message);
    return 0;
}
