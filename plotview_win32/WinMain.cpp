// SPDX-License-Identifier: MIT
// Starts vexaron-plot on Windows: with -o it writes the picture and ends, showing no window;
// --help and --version answer; otherwise it shows the window, with the files given opened.
// The messages go where TConsoleOutput finds room for them; the exit codes are those of the
// Linux program.
#include <windows.h>
// shellapi.h needs windows.h first.
#include <shellapi.h>

#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "PictureGdi.h"
#include "PlotConsole.h"
#include "PlotUserDialogs.h"
#include "PlotWindow.h"
#include "ProgramVersion.h"
#include "WicPng.h"
#include "input_file.h"
#include "picture_export.h"
#include "start_folder_win32.h"
#include "viewer_command_line.h"
#include "viewer_texts.h"
#include "wide_text.h"

namespace {

// The arguments without the program's name, in UTF-8.
std::vector<std::string> Arguments() {
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> arguments;
    for (int index = 1; wide != nullptr && index < count; ++index)
        arguments.push_back(Utf8FromWide(wide[index]));
    LocalFree(wide);
    return arguments;
}

int RunCommandLine(const dotplot::ViewerCommandLine& line) {
    TConsoleOutput console;
    const std::wstring caption = WideFromUtf8(dotplot::kViewerTitle);
    int status = dotplot::kExitSuccess;
    if (!line.error.empty()) {
        console.Err(dotplot::ErrorLine(line.error));
        console.Err(dotplot::UsageText());
        status = dotplot::kExitUsage;
    } else if (line.mode == dotplot::ViewerCommandLine::Mode::Help) {
        console.Out(dotplot::UsageText());
    } else if (line.mode == dotplot::ViewerCommandLine::Mode::Version) {
        console.Out(VersionText(dotplot::kViewerProgramName));
    } else {
        const TComSession com;
        const TGdiPictureToolkit toolkit;
        const dotplot::ExportOutcome outcome = dotplot::RunExport(line.export_request, toolkit);
        if (!outcome.error.empty()) console.Err(dotplot::ErrorLine(outcome.error));
        if (!outcome.note.empty()) console.Err(dotplot::ErrorLine(outcome.note));
        status = outcome.exit_code;
    }
    console.ShowInBoxIfNoOutput(caption);
    return status;
}

int RunWindow(const dotplot::ViewerCommandLine& line, int show_command) {
    dotplot::PlotSource files = line.files;
    if (const std::optional<std::filesystem::path> start = ShortcutStartFolder()) {
        // The files a shortcut names are found where it started the program.
        for (std::filesystem::path* file :
             {&files.coordinate_file, &files.sequence_file1, &files.sequence_file2}) {
            std::error_code error;
            if (!file->empty() && !dotplot::NamesStandardInput(*file))
                if (std::filesystem::path whole = std::filesystem::absolute(*file, error); !error)
                    *file = std::move(whole);
        }
        SetCurrentDirectoryW(start->c_str());
    }
    // The file dialogs and the imaging component want COM on the window's thread.
    const TComSession com;
    TWin32PlotDialogs dialogs;
    TPlotWindow window(dialogs, TPlotOnDestroy::EndMessageLoop);
    window.SetMinimumRun(line.minimum_run);
    window.Show(show_command);
    if (!dotplot::IsEmpty(files)) window.OpenFiles(files);
    return RunPlotMessageLoop(window);
}

}  // namespace

int WINAPI WinMain(HINSTANCE /*instance*/, HINSTANCE /*previous*/, LPSTR /*command_line*/,
                   int show_command) {
    int status = dotplot::kExitFailure;
    try {
        const dotplot::ViewerCommandLine line = dotplot::ParseViewerCommandLine(Arguments());
        status = line.error.empty() && line.mode == dotplot::ViewerCommandLine::Mode::Window
                     ? RunWindow(line, show_command)
                     : RunCommandLine(line);
    } catch (const std::exception& failure) {
        MessageBoxW(nullptr, WideFromUtf8(failure.what()).c_str(),
                    WideFromUtf8(dotplot::kViewerTitle).c_str(), MB_OK | MB_ICONERROR);
    }
    // Ends at once, the workers with it: a load may still wait on a file that never ends,
    // and none of them holds anything that must be written out.
    ExitProcess(static_cast<UINT>(status));
}
