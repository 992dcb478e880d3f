// SPDX-License-Identifier: MIT
// The viewer's only ways to reach outside its window: the file dialogs, the Go to dialog,
// the error and About boxes, and the clipboard. The program passes the real ones in; the
// tests pass a stand-in that answers without showing anything.
#pragma once

#include <QImage>
#include <QString>
#include <QUrl>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

#include "record_list.h"
#include "viewer_input.h"

class QWidget;

// Where Go to goes: positions from 1 of chain 1 and/or chain 2.
using TGoToAnswer = dotplot::GoToTarget;

class TPlotDialogs {
  public:
    virtual ~TPlotDialogs() = default;

    // The coordinate file to open, or nothing when the user cancelled. Names are the
    // system's bytes, as the dialog gives them.
    virtual std::optional<std::filesystem::path> ChooseFileToOpen(QWidget* owner) = 0;
    // The PNG or SVG file to export to, or nothing when the user cancelled.
    virtual std::optional<std::filesystem::path> ChooseExportFile(QWidget* owner) = 0;
    // The GFF3 file of features to add, or nothing when the user cancelled.
    virtual std::optional<std::filesystem::path> ChooseAnnotationFile(QWidget* owner) = 0;
    // Two sequence files (chain or FASTA files), for the horizontal and the vertical axis,
    // or nothing when the user cancelled. `title` says what they are for.
    virtual std::optional<std::pair<std::filesystem::path, std::filesystem::path>>
    ChooseSequenceFiles(QWidget* owner, const QString& title) = 0;
    // The number (from 1) of the record to use of those of a sequence file, listed in
    // `rows`; nothing when the user cancelled. `title` names the file.
    virtual std::optional<std::size_t> ChooseRecord(
        QWidget* owner, const QString& title, const std::vector<dotplot::RecordRow>& rows) = 0;
    // Positions within 1 to `length1` and 1 to `length2`, at least one of them; nothing
    // when the user cancelled.
    // Where an axis holds several records, "NAME:POSITION" is taken too.
    virtual std::optional<TGoToAnswer> ChooseGoTo(
        QWidget* owner, std::uint64_t length1, std::uint64_t length2,
        const std::vector<dotplot::RecordSpan>& records1 = {},
        const std::vector<dotplot::RecordSpan>& records2 = {}) = 0;
    // Shows a modal error box and returns once the user has dismissed it.
    virtual void ShowError(QWidget* owner, const QString& text) = 0;
    virtual void ShowAbout(QWidget* owner, const QString& text) = 0;
    virtual void CopyText(const QString& text) = 0;
    virtual void CopyImage(const QImage& image) = 0;
};

class TQtPlotDialogs final : public TPlotDialogs {
  public:
    std::optional<std::filesystem::path> ChooseFileToOpen(QWidget* owner) override;
    std::optional<std::filesystem::path> ChooseExportFile(QWidget* owner) override;
    std::optional<std::filesystem::path> ChooseAnnotationFile(QWidget* owner) override;
    std::optional<std::pair<std::filesystem::path, std::filesystem::path>> ChooseSequenceFiles(
        QWidget* owner, const QString& title) override;
    std::optional<std::size_t> ChooseRecord(QWidget* owner, const QString& title,
                                            const std::vector<dotplot::RecordRow>& rows) override;
    std::optional<TGoToAnswer> ChooseGoTo(
        QWidget* owner, std::uint64_t length1, std::uint64_t length2,
        const std::vector<dotplot::RecordSpan>& records1 = {},
        const std::vector<dotplot::RecordSpan>& records2 = {}) override;
    void ShowError(QWidget* owner, const QString& text) override;
    void ShowAbout(QWidget* owner, const QString& text) override;
    void CopyText(const QString& text) override;
    void CopyImage(const QImage& image) override;

  private:
    // Chosen files as URLs, which keep the names' bytes where the dialog does.
    std::optional<std::filesystem::path> Chosen(const QUrl& url);

    QUrl last_folder_;
};
