// SPDX-License-Identifier: MIT
// The viewer's only ways to reach outside its window on Windows: the file dialogs, the Go to
// dialog, the record list, the error and About boxes, and the clipboard. The program passes the
// real ones in; the tests pass a stand-in that answers without showing anything.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "picture_export.h"
#include "record_list.h"
#include "viewer_input.h"

class TPlotUserDialogs {
  public:
    virtual ~TPlotUserDialogs() = default;

    // The file dialogs' titles, filters and the boxes' texts are the viewer's shared ones
    // (viewer_texts.h).
    // The coordinate file to open, or nothing when the user cancelled.
    virtual std::optional<std::wstring> ChooseFileToOpen(HWND owner) = 0;
    // The PNG, SVG or PDF file to export to, or nothing when the user cancelled.
    virtual std::optional<std::wstring> ChooseExportFile(HWND owner) = 0;
    // The GFF3 file of features to add, or nothing when the user cancelled.
    virtual std::optional<std::wstring> ChooseAnnotationFile(HWND owner) = 0;
    // Two sequence files, for the horizontal and the vertical axis, or nothing when the
    // user cancelled. `title` says what they are for.
    virtual std::optional<std::pair<std::wstring, std::wstring>> ChooseSequenceFiles(
        HWND owner, const std::wstring& title) = 0;
    // Positions within 1 to `length1` and 1 to `length2`, at least one of them; nothing
    // when the user cancelled. Where an axis holds several records, "NAME:POSITION" too.
    virtual std::optional<dotplot::GoToTarget> ChooseGoTo(
        HWND owner, std::uint64_t length1, std::uint64_t length2,
        const std::vector<dotplot::RecordSpan>& records1 = {},
        const std::vector<dotplot::RecordSpan>& records2 = {}) = 0;
    // The record of a sequence file of several (the number of one of `rows`, from 1), asked
    // in a list that the typed text filters; nothing when the user cancelled.
    virtual std::optional<std::size_t> ChooseRecord(
        HWND owner, const std::wstring& title, const std::vector<dotplot::RecordRow>& rows) = 0;
    // A modal error box; returns once the user has dismissed it.
    virtual void ShowError(HWND owner, const std::wstring& text) = 0;
    virtual void ShowAbout(HWND owner, const std::wstring& text) = 0;
    virtual void CopyText(HWND owner, const std::wstring& text) = 0;
    virtual void CopyPicture(HWND owner, const dotplot::RgbImage& picture) = 0;
};

class TWin32PlotDialogs final : public TPlotUserDialogs {
  public:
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

  private:
    std::wstring last_folder_;
};

// The clipboard's form of a picture: a bottom-up 32-bit device-independent bitmap, header
// first (CF_DIB).
[[nodiscard]] std::string PictureAsDib(const dotplot::RgbImage& picture);
