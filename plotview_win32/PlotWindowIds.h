// SPDX-License-Identifier: MIT
// The child-window IDs of the viewer's controls and the IDs of its commands (menu items and
// keys), by which the program and its tests reach them.
#pragma once

enum TPlotControlId : int {
    kPlotCanvasId = 200,
    kFitButtonId,
    kMinimumRunLabelId,
    kMinimumRunEditId,
    kMinimumRunSpinId,
    kStatusBarId,
    kProgressBarId,
    kCancelButtonId,
};

enum TPlotCommandId : int {
    kOpenCommand = 300,
    kCompareCommand,
    kExportCommand,
    kAttachCommand,
    kAddAnnotationsCommand,
    kQuitCommand,
    kCopyCellCommand,
    kCopyPictureCommand,
    kZoomInCommand,
    kZoomOutCommand,
    kFitCommand,
    kGoToCommand,
    kLegendCommand,
    kAnnotationsCommand,
    kAboutCommand,
    // File > Open recent: the entries' commands, the latest first.
    kRecentFileCommand = 400,
};

// The status bar's parts, from the left.
enum TStatusPart : int {
    kCellPart = 0,  // the cell under the pointer, or a passing message in its place
    kNotePart,      // the note on the sequence files, where there is one and room for it
    kPlotPart,      // the plot's size and resolution
    kBusyPart,      // room for the progress bar and Cancel while a load or a filter runs
    kStatusParts
};
