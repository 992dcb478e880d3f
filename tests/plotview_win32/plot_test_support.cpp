// SPDX-License-Identifier: MIT
#include "plot_test_support.h"

#include <commctrl.h>

#include <thread>

#include "PlotWindowIds.h"
#include "windows_programs.h"

// For example, (5, 4, {"1,1"}) gives "5\r\n4\r\n1,1\r\n"; with no pairs, only the two length lines
// are written.
std::string CoordinateBytes(std::uint64_t length1, std::uint64_t length2,
                            std::initializer_list<const char*> pairs) {
    std::string bytes = std::to_string(length1) + "\r\n" + std::to_string(length2) + "\r\n";
    for (const char* pair : pairs) bytes += std::string(pair) + "\r\n";
    return bytes;
}

namespace {

// Takes the next scripted answer; an empty queue gives a default Answer, which for the optional
// answers is empty, the same as a cancel.
template <typename Answer>
Answer Next(std::deque<Answer>& answers) {
    if (answers.empty()) return Answer{};
    Answer answer = std::move(answers.front());
    answers.pop_front();
    return answer;
}

}  // namespace

// Each fake records the owner it was called with, so tests can check the dialogs are owned by the
// window.
std::optional<std::wstring> TFakePlotDialogs::ChooseFileToOpen(HWND owner) {
    owners.push_back(owner);
    return Next(files_to_open);
}

std::optional<std::wstring> TFakePlotDialogs::ChooseExportFile(HWND owner) {
    owners.push_back(owner);
    return Next(export_files);
}

std::optional<std::wstring> TFakePlotDialogs::ChooseAnnotationFile(HWND owner) {
    owners.push_back(owner);
    return Next(annotation_files);
}

std::optional<std::pair<std::wstring, std::wstring>> TFakePlotDialogs::ChooseSequenceFiles(
    HWND owner, const std::wstring& /*title*/) {
    owners.push_back(owner);
    return Next(sequence_files);
}

// The same `go_to` is returned on every call and is never used up; the lengths and record spans
// are ignored.
std::optional<dotplot::GoToTarget> TFakePlotDialogs::ChooseGoTo(
    HWND owner, std::uint64_t, std::uint64_t, const std::vector<dotplot::RecordSpan>&,
    const std::vector<dotplot::RecordSpan>&) {
    owners.push_back(owner);
    return go_to;
}

// Records the title and rows asked with; running out of scripted answers cancels.
std::optional<std::size_t> TFakePlotDialogs::ChooseRecord(
    HWND owner, const std::wstring& title, const std::vector<dotplot::RecordRow>& rows) {
    owners.push_back(owner);
    record_titles.push_back(title);
    last_record_rows = rows;
    if (record_answers.empty()) return std::nullopt;
    const std::size_t answer = record_answers.front();
    record_answers.pop_front();
    return answer;
}

void TFakePlotDialogs::ShowError(HWND owner, const std::wstring& text) {
    owners.push_back(owner);
    errors.push_back(text);
}

void TFakePlotDialogs::ShowAbout(HWND owner, const std::wstring& text) {
    owners.push_back(owner);
    abouts.push_back(text);
}

void TFakePlotDialogs::CopyText(HWND owner, const std::wstring& text) {
    owners.push_back(owner);
    copied_texts.push_back(text);
}

void TFakePlotDialogs::CopyPicture(HWND owner, const dotplot::RgbImage& picture) {
    owners.push_back(owner);
    copied_pictures.push_back(picture);
}

// Counts loads and changes of the shown cells through the window's callbacks, gives it a fixed 900
// x 760 size so layouts are known, and pumps the messages that showing and resizing queue.
TShownPlotWindow::TShownPlotWindow(dotplot::PlotWork work)
    : window(dialogs, TPlotOnDestroy::KeepMessageLoop, std::move(work)) {
    window.load_ended = [this] { ++loads_ended; };
    window.shown_cells_changed = [this] { ++cells_changed; };
    window.Show(SW_SHOWNORMAL);
    SetWindowPos(window.Handle(), nullptr, 0, 0, 900, 760, SWP_NOMOVE | SWP_NOZORDER);
    Pump();
}

void TShownPlotWindow::Command(int id) {
    // Sent, so the command is handled before this returns; the pump then handles whatever it
    // posted.
    SendMessageW(window.Handle(), WM_COMMAND, MAKEWPARAM(id, 0), 0);
    Pump();
}

void TShownPlotWindow::Pump() {
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchPlotMessage(window, message);
}

bool TShownPlotWindow::PumpUntil(const std::function<bool()>& done,
                                 std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        Pump();
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= end) return false;
        // With no handles, this just sleeps until new input arrives or 20 ms pass, then pumps
        // again.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
}

bool TShownPlotWindow::Open(const std::filesystem::path& file) {
    // Counted before the command, so only a load that ends after it satisfies the wait.
    const std::uint64_t ended = loads_ended;
    dialogs.files_to_open.push_back(file.wstring());
    Command(kOpenCommand);
    return PumpUntil([&] { return loads_ended > ended && !window.IsBusy(); });
}

std::wstring TShownPlotWindow::Status(int part) const {
    HWND bar = Control(kStatusBarId);
    // The low word is the text's length; the buffer gets one more for the terminator, then is cut
    // back.
    const auto length = LOWORD(SendMessageW(bar, SB_GETTEXTLENGTHW, static_cast<WPARAM>(part), 0));
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    SendMessageW(bar, SB_GETTEXTW, static_cast<WPARAM>(part),
                 reinterpret_cast<LPARAM>(text.data()));
    text.resize(length);
    return text;
}

void TShownPlotWindow::PointAtPlotPixel(int x, int y) {
    const RECT area = window.Canvas().PlotArea();
    // The coordinates are offset by the plot area's origin, so (0, 0) is the plot's first pixel
    // and not the canvas corner.
    SendMessageW(window.Canvas().Handle(), WM_MOUSEMOVE, 0,
                 MAKELPARAM(area.left + x, area.top + y));
    Pump();
}

namespace {

using test_support::QuotedArgument;

// The built program: under Wine the build folder is reached through drive Z:.
std::wstring ProgramPath() {
    // For example, "/build/vexaron-plot.exe" becomes "Z:\build\vexaron-plot.exe". Each byte is
    // widened as is, so this only works for ASCII paths.
    std::string path = VEXARON_PLOT_PROGRAM;
    if (!path.empty() && path.front() == '/') {
        for (char& character : path)
            if (character == '/') character = '\\';
        path = "Z:" + path;
    }
    return std::wstring(path.begin(), path.end());
}

void ReadAll(HANDLE pipe, std::string& into) {
    char block[4096];
    DWORD count = 0;
    // Reads until ReadFile fails or returns nothing, which happens once every write end of the
    // pipe is closed.
    while (ReadFile(pipe, block, sizeof block, &count, nullptr) && count > 0)
        into.append(block, count);
}

}  // namespace

TProgramRun RunPlotProgram(const std::vector<std::wstring>& arguments) {
    std::wstring command = QuotedArgument(ProgramPath());
    for (const std::wstring& argument : arguments) command += L" " + QuotedArgument(argument);
    // The pipes are inheritable so the child can get their write ends; the read ends are then made
    // non-inheritable so only the write ends reach it.
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE out_read = nullptr;
    HANDLE out_write = nullptr;
    HANDLE err_read = nullptr;
    HANDLE err_write = nullptr;
    CreatePipe(&out_read, &out_write, &inherit, 0);
    CreatePipe(&err_read, &err_write, &inherit, 0);
    SetHandleInformation(out_read, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(err_read, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = out_write;
    startup.hStdError = err_write;
    PROCESS_INFORMATION process{};
    TProgramRun run;
    // Stays 0xFFFFFFFF if the process could not be started.
    run.exit_code = 0xFFFFFFFF;
    if (CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                       &startup, &process)) {
        // The parent's copies of the write ends are closed, otherwise the reads would never see
        // the pipe end after the child exits.
        CloseHandle(out_write);
        CloseHandle(err_write);
        out_write = err_write = nullptr;
        // Standard error is read on its own thread while this one reads standard output, so a full
        // pipe cannot stall the child.
        std::thread err_reader([&] { ReadAll(err_read, run.err); });
        ReadAll(out_read, run.out);
        err_reader.join();
        WaitForSingleObject(process.hProcess, INFINITE);
        GetExitCodeProcess(process.hProcess, &run.exit_code);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    // Closes whatever is still open, including both write ends when CreateProcessW failed.
    for (HANDLE handle : {out_read, out_write, err_read, err_write})
        if (handle != nullptr) CloseHandle(handle);
    return run;
}
