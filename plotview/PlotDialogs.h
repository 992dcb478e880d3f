// SPDX-License-Identifier: MIT
// The viewer's only way to ask the user something outside its window: the file dialogs and
// the error box. The program passes the real dialogs in; the tests pass a stand-in that
// answers without showing anything.
#pragma once

#include <QString>
#include <optional>
#include <utility>

class QWidget;

class TPlotDialogs {
  public:
    virtual ~TPlotDialogs() = default;

    // The coordinate file to open, or nothing when the user cancelled.
    virtual std::optional<QString> ChooseFileToOpen(QWidget* owner) = 0;
    // Two sequence files (chain or FASTA files), for the horizontal and the vertical axis,
    // or nothing when the user cancelled. `title` says what they are for.
    virtual std::optional<std::pair<QString, QString>> ChooseSequenceFiles(
        QWidget* owner, const QString& title) = 0;
    // The PNG or SVG file to export to, or nothing when the user cancelled.
    virtual std::optional<QString> ChooseExportFile(QWidget* owner) = 0;
    // Shows a modal error box and returns once the user has dismissed it.
    virtual void ShowError(QWidget* owner, const QString& text) = 0;
};

class TQtPlotDialogs final : public TPlotDialogs {
  public:
    std::optional<QString> ChooseFileToOpen(QWidget* owner) override;
    std::optional<QString> ChooseExportFile(QWidget* owner) override;
    std::optional<std::pair<QString, QString>> ChooseSequenceFiles(QWidget* owner,
                                                                   const QString& title) override;
    void ShowError(QWidget* owner, const QString& text) override;

  private:
    QString last_folder_;
};
