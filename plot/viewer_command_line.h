// SPDX-License-Identifier: MIT
// vexaron-plot's command line, the same for every front end:
//   vexaron-plot [FILE.cor [--chains CHAIN1 CHAIN2] | SEQ1 SEQ2] [--min-run K]
//                                                              opens the window
//   vexaron-plot FILE.cor [--chains CHAIN1 CHAIN2] -o OUT.png|OUT.svg [--size PIXELS] [--min-run K]
//   vexaron-plot SEQ1 SEQ2 -o OUT.png|OUT.svg|OUT.tsv [--size PIXELS] [--min-run K]
//                [--strand both|forward|reverse]
//                                                              exports without a window
//   vexaron-plot --help | -h, --version | -v
// --record1 ID|N and --record2 ID|N choose the record of each sequence file (either form).
// Numbers are plain digits without a leading zero, as the coordinate file's own; every option
// may be given once, "--name=value" or "--name value"; "-" as the file reads the standard
// input; "--" ends the options.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "plot_source.h"
#include "similarity_options.h"

namespace dotplot {

inline constexpr char kViewerProgramName[] = "vexaron-plot";

// The process's exit codes: the picture written (or the help or version shown), or not, or
// the arguments wrong, as vexaron-convert's.
inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

inline constexpr std::uint32_t kDefaultExportSize = 1000;
inline constexpr std::uint32_t kLargestExportSize = 16384;
inline constexpr std::uint32_t kLargestMinimumRun = 100000;

// A picture of the whole plot to write without a window.
struct ExportRequest {
    PlotSource input;
    std::filesystem::path output;             // ends in .png or .svg, or .tsv for the runs table
    std::uint32_t size = kDefaultExportSize;  // the plot's longer side in pixels
    std::uint32_t minimum_run = 1;
    SimilarityOptions similarity;  // scored by a matrix where one is named
};

struct ViewerCommandLine {
    enum class Mode { Window, Export, Help, Version };
    Mode mode = Mode::Window;
    PlotSource files;               // what the window opens; empty opens nothing
    std::uint32_t minimum_run = 1;  // the window's first minimum run
    ExportRequest export_request;   // Mode::Export only
    // What is wrong with the arguments (UTF-8, without the program's name); empty when they
    // are fine. The front end prints ErrorLine(error) and UsageText() and exits kExitUsage.
    std::string error;
};

// Whether a plot source names any file at all.
[[nodiscard]] bool IsEmpty(const PlotSource& source);

// `arguments` without the program's name, each in UTF-8 (on Linux the bytes of argv as they
// stand; on Windows the wide arguments converted).
[[nodiscard]] ViewerCommandLine ParseViewerCommandLine(const std::vector<std::string>& arguments);

// The text of --help, and what follows an error, lines ended by "\n".
[[nodiscard]] std::string UsageText();

// An error as the command line prints it on stderr: "vexaron-plot: " + text + "\n".
[[nodiscard]] std::string ErrorLine(std::string_view text);

// Whether the name is a coordinate file's: it ends in ".cor", any case.
[[nodiscard]] bool IsCoordinateFileName(const std::filesystem::path& file);

}  // namespace dotplot
