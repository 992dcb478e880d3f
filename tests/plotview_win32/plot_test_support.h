// SPDX-License-Identifier: MIT
// What the tests of vexaron-plot.exe share: coordinate files to read, a stand-in for the
// dialogs that answers from a script, a window driven in-process through its control and
// command IDs, and the program itself run as a child process.
#pragma once

#include <windows.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "PlotUserDialogs.h"
#include "PlotWindow.h"
#include "picture_export.h"
#include "window_text.h"

// A coordinate file of a `length1` x `length2` plot with these "p1,p2" lines, CR LF ended.
std::string CoordinateBytes(std::uint64_t length1, std::uint64_t length2,
                            std::initializer_list<const char*> pairs);

// Answers the file dialogs from the queues (nothing, or running out of answers, cancels)
// and keeps what the window shows or copies, without showing anything.
class TFakePlotDialogs final : public TPlotUserDialogs {
  public:
    std::deque<std::optional<std::wstring>> files_to_open;
    std::deque<std::optional<std::wstring>> export_files;
    std::deque<std::optional<std::wstring>> annotation_files;
    std::deque<std::optional<std::pair<std::wstring, std::wstring>>> sequence_files;
    std::optional<dotplot::GoToTarget> go_to;
    // The record numbers to answer the record list with; running out cancels. The titles
    // and the last rows asked with.
    std::deque<std::size_t> record_answers;
    std::vector<std::wstring> record_titles;
    std::vector<dotplot::RecordRow> last_record_rows;
    std::vector<std::wstring> errors;
    std::vector<std::wstring> abouts;
    std::vector<std::wstring> copied_texts;
    std::vector<dotplot::RgbImage> copied_pictures;
    std::vector<HWND> owners;

    std::optional<std::wstring> ChooseFileToOpen(HWND owner) override;
    std::optional<std::wstring> ChooseExportFile(HWND owner) override;
    std::optional<std::wstring> ChooseAnnotationFile(HWND owner) override;
    std::optional<std::pair<std::wstring, std::wstring>> ChooseSequenceFiles(
        HWND owner, const std::wstring& title) override;
    std::optional<dotplot::GoToTarget> ChooseGoTo(
        HWND owner, std::uint64_t length1, std::uint64_t length2,
        const std::vector<dotplot::RecordSpan>& records1 = {},
        const std::vector<dotplot::RecordSpan>& records2 = {}) override;
    std::optional<std::size_t> ChooseRecord(HWND owner, const std::wstring& title,
                                            const std::vector<dotplot::RecordRow>& rows) override;
    void ShowError(HWND owner, const std::wstring& text) override;
    void ShowAbout(HWND owner, const std::wstring& text) override;
    void CopyText(HWND owner, const std::wstring& text) override;
    void CopyPicture(HWND owner, const dotplot::RgbImage& picture) override;
};

// The window as the program shows it, with the fake dialogs, at a known size.
class TShownPlotWindow {
  public:
    explicit TShownPlotWindow(dotplot::PlotWork work = {});

    [[nodiscard]] HWND Handle() const { return window.Handle(); }
    [[nodiscard]] HWND Control(int id) const { return GetDlgItem(window.Handle(), id); }
    // A menu command or key, as the menu sends it.
    void Command(int id);
    // Handles the messages waiting, the workers' reports among them, until `done` holds or
    // `limit` has passed; whether it held.
    bool PumpUntil(const std::function<bool()>& done,
                   std::chrono::milliseconds limit = std::chrono::seconds(20));
    void Pump();
    // Opens through File > Open and waits for the load to end.
    bool Open(const std::filesystem::path& file);
    // The text of one of the status bar's parts.
    [[nodiscard]] std::wstring Status(int part) const;
    // The pointer moved onto the middle of the canvas's pixel (x, y) of the plot area.
    void PointAtPlotPixel(int x, int y);

    TFakePlotDialogs dialogs;
    TPlotWindow window;
    // How many loads have ended, and how often the cells shown changed, since it was made.
    std::uint64_t loads_ended = 0;
    std::uint64_t cells_changed = 0;
};

// The program run with these arguments, its output and exit code.
struct TProgramRun {
    DWORD exit_code = 0;
    std::string out;
    std::string err;
};
TProgramRun RunPlotProgram(const std::vector<std::wstring>& arguments);
