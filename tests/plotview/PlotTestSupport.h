// SPDX-License-Identifier: MIT
// What the viewer's tests share: a stand-in for the dialogs that answers from a script, and
// coordinate files written into a temporary folder.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <deque>
#include <filesystem>
#include <optional>

#include "PlotDialogs.h"
#include "PlotFiles.h"

// Answers every dialog from a script: each Choose method pops the front of its own queue, and the
// Show and Copy methods only append what they were given. A test queues answers in the order the
// viewer will ask for them, then reads the lists afterwards.
class TFakePlotDialogs final : public TPlotDialogs {
  public:
    std::deque<QString> openAnswers;  // running out of answers cancels
    std::deque<QString> exportAnswers;
    std::deque<QString> annotationAnswers;
    std::deque<std::pair<QString, QString>> sequenceAnswers;
    std::deque<TGoToAnswer> goToAnswers;
    std::deque<std::size_t> recordAnswers;
    QStringList recordTitles;                        // of every record dialog shown
    std::vector<dotplot::RecordRow> lastRecordRows;  // those the last one listed
    QStringList errors;
    QStringList abouts;
    QStringList copiedTexts;
    QList<QImage> copiedImages;

    std::optional<std::filesystem::path> ChooseFileToOpen(QWidget* /*owner*/) override {
        return PathOf(Take(openAnswers));
    }
    std::optional<std::filesystem::path> ChooseExportFile(QWidget* /*owner*/) override {
        return PathOf(Take(exportAnswers));
    }
    std::optional<std::filesystem::path> ChooseAnnotationFile(QWidget* /*owner*/) override {
        return PathOf(Take(annotationAnswers));
    }
    // One queued pair gives both paths. An empty queue returns nullopt for the pair as a whole,
    // never one path alone.
    std::optional<std::pair<std::filesystem::path, std::filesystem::path>> ChooseSequenceFiles(
        QWidget* /*owner*/, const QString& /*title*/) override {
        const auto names = Take(sequenceAnswers);
        if (!names) return std::nullopt;
        return std::make_pair(QtPath(names->first), QtPath(names->second));
    }
    // The title and rows are kept before an answer is taken, so a dialog cancelled by an empty
    // queue is still recorded.
    std::optional<std::size_t> ChooseRecord(QWidget* /*owner*/, const QString& title,
                                            const std::vector<dotplot::RecordRow>& rows) override {
        recordTitles.append(title);
        lastRecordRows = rows;
        return Take(recordAnswers);
    }
    // The lengths and record spans are ignored; the answer depends only on the queue.
    std::optional<TGoToAnswer> ChooseGoTo(
        QWidget* /*owner*/, std::uint64_t /*length1*/, std::uint64_t /*length2*/,
        const std::vector<dotplot::RecordSpan>& /*records1*/ = {},
        const std::vector<dotplot::RecordSpan>& /*records2*/ = {}) override {
        return Take(goToAnswers);
    }
    void ShowError(QWidget* /*owner*/, const QString& text) override { errors.append(text); }
    void ShowAbout(QWidget* /*owner*/, const QString& text) override { abouts.append(text); }
    void CopyText(const QString& text) override { copiedTexts.append(text); }
    void CopyImage(const QImage& image) override { copiedImages.append(image); }

  private:
    // A missing name stays missing, so a cancelled choice reaches the caller as nullopt rather
    // than as an empty path.
    static std::optional<std::filesystem::path> PathOf(const std::optional<QString>& name) {
        if (!name) return std::nullopt;
        return QtPath(*name);
    }
    // Copies the front and then pops it, so answers come out first in, first out; an empty queue
    // gives nullopt.
    template <typename Answer>
    static std::optional<Answer> Take(std::deque<Answer>& answers) {
        if (answers.empty()) return std::nullopt;
        Answer answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

// A coordinate file of a `length1` x `length2` plot with the given "p1,p2" lines.
inline QByteArray CoordinateBytes(int length1, int length2, const QStringList& pairs) {
    // Two header lines hold the lengths, then one line per pair follows, each ended by CRLF. For
    // example (5, 4, {"1,1"}) gives "5\r\n4\r\n1,1\r\n".
    QByteArray bytes = QByteArray::number(length1) + "\r\n" + QByteArray::number(length2) + "\r\n";
    for (const QString& pair : pairs) bytes += pair.toLatin1() + "\r\n";
    return bytes;
}

// Writes into the folder, replacing any earlier file of that name, and returns the full path. A
// failed open or a short write ends the whole test run through qFatal.
inline QString WriteFile(const QTemporaryDir& folder, const QString& name,
                         const QByteArray& bytes) {
    const QString path = folder.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qFatal("Cannot write the test file %s", qPrintable(path));
    return path;
}
