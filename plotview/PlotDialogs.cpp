// SPDX-License-Identifier: MIT
#include "PlotDialogs.h"

#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <vector>

#include "PlotFiles.h"
#include "viewer_texts.h"

namespace {

// A dialog's filters as Qt takes them; Qt reads the patterns from the parentheses.
template <std::size_t count>
QString QtFilters(const dotplot::DialogFilter (&filters)[count]) {
    // The filter descriptions are joined with ";;", the separator Qt's file dialogs split filter
    // strings on. The template count makes this accept only whole arrays.
    QStringList descriptions;
    for (const dotplot::DialogFilter& filter : filters)
        descriptions.append(QString::fromUtf8(filter.description));
    return descriptions.join(QStringLiteral(";;"));
}

}  // namespace

std::optional<std::filesystem::path> TQtPlotDialogs::Chosen(const QUrl& url) {
    // An empty path is treated as no choice, as when the dialog is cancelled and returns an empty
    // URL; in that case the remembered folder stays as it was.
    const std::filesystem::path name = LocalPath(url);
    if (name.empty()) return std::nullopt;
    // Only an accepted choice moves last_folder_, so the next dialog opens in the folder the last
    // file came from.
    last_folder_ = url.adjusted(QUrl::RemoveFilename);
    return name;
}

std::optional<std::filesystem::path> TQtPlotDialogs::ChooseFileToOpen(QWidget* owner) {
    return Chosen(QFileDialog::getOpenFileUrl(owner, QString::fromUtf8(dotplot::kOpenDialogTitle),
                                              last_folder_, QtFilters(dotplot::kOpenFilters)));
}

std::optional<std::filesystem::path> TQtPlotDialogs::ChooseAnnotationFile(QWidget* owner) {
    return Chosen(
        QFileDialog::getOpenFileUrl(owner, QString::fromUtf8(dotplot::kAnnotationsDialogTitle),
                                    last_folder_, QtFilters(dotplot::kAnnotationFilters)));
}

std::optional<std::filesystem::path> TQtPlotDialogs::ChooseExportFile(QWidget* owner) {
    QString selected_filter;
    const std::optional<std::filesystem::path> chosen = Chosen(QFileDialog::getSaveFileUrl(
        owner, QString::fromUtf8(dotplot::kExportDialogTitle), last_folder_,
        QtFilters(dotplot::kExportFilters), &selected_filter));
    if (!chosen) return std::nullopt;
    // A name typed without a known extension gets the one of the chosen filter.
    std::size_t filter = 0;
    while (filter < std::size(dotplot::kExportFilters) &&
           selected_filter != QString::fromUtf8(dotplot::kExportFilters[filter].description))
        ++filter;
    return dotplot::ExportFileName(*chosen, filter);
}

// The record's number, not its row position, is returned, so the answer stays right after the list
// has been filtered.
std::optional<std::size_t> TQtPlotDialogs::ChooseRecord(
    QWidget* owner, const QString& title, const std::vector<dotplot::RecordRow>& rows) {
    QDialog dialog(owner);
    dialog.setObjectName(QStringLiteral("recordDialog"));
    dialog.setWindowTitle(title);
    // The widgets are parented to the dialog on the stack, so they are deleted with it when the
    // function returns.
    auto* layout = new QVBoxLayout(&dialog);
    auto* filter = new QLineEdit(&dialog);
    filter->setObjectName(QStringLiteral("recordFilter"));
    filter->setPlaceholderText(QString::fromUtf8(dotplot::kRecordFilterPlaceholder));
    filter->setClearButtonEnabled(true);
    auto* list = new QTreeWidget(&dialog);
    list->setObjectName(QStringLiteral("recordList"));
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setHeaderLabels({QString::fromUtf8(dotplot::kRecordNameColumn),
                           QString::fromUtf8(dotplot::kRecordLengthColumn),
                           QString::fromUtf8(dotplot::kRecordDescriptionColumn)});
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    layout->addWidget(filter);
    layout->addWidget(list);
    layout->addWidget(buttons);
    dialog.resize(640, 420);
    // The whole list is rebuilt on each change of the filter text; the first row is selected, and
    // OK is enabled only while some row is selected, so a filter that matches nothing disables it.
    const auto fill = [&] {
        list->clear();
        for (const dotplot::RecordRow& row :
             dotplot::FilterRecordRows(rows, filter->text().toStdString())) {
            auto* item = new QTreeWidgetItem(
                list, {QtText(row.name), QString::number(row.length), QtText(row.description)});
            // The row's number is kept under Qt::UserRole in column 0 and read back when the
            // dialog is accepted.
            item->setData(0, Qt::UserRole, QVariant::fromValue<qulonglong>(row.number));
            item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        }
        if (list->topLevelItemCount() > 0) list->setCurrentItem(list->topLevelItem(0));
        buttons->button(QDialogButtonBox::Ok)->setEnabled(list->currentItem() != nullptr);
        list->resizeColumnToContents(0);
    };
    QObject::connect(filter, &QLineEdit::textChanged, &dialog, fill);
    // Activating a row, by double click or Enter, accepts the dialog directly.
    QObject::connect(list, &QTreeWidget::itemActivated, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    fill();
    // Accepting with no current item is also treated as no choice.
    if (dialog.exec() != QDialog::Accepted || list->currentItem() == nullptr) return std::nullopt;
    return static_cast<std::size_t>(list->currentItem()->data(0, Qt::UserRole).toULongLong());
}

std::optional<TGoToAnswer> TQtPlotDialogs::ChooseGoTo(
    QWidget* owner, std::uint64_t length1, std::uint64_t length2,
    const std::vector<dotplot::RecordSpan>& records1,
    const std::vector<dotplot::RecordSpan>& records2) {
    QDialog dialog(owner);
    dialog.setObjectName(QStringLiteral("goToDialog"));
    dialog.setWindowTitle(QString::fromUtf8(dotplot::kGoToTitle));
    auto* layout = new QFormLayout(&dialog);
    auto* p1 = new QLineEdit(&dialog);
    auto* p2 = new QLineEdit(&dialog);
    p1->setObjectName(QStringLiteral("p1Edit"));
    p2->setObjectName(QStringLiteral("p2Edit"));
    p1->setPlaceholderText(QtText(dotplot::GoToPlaceholder(length1, records1)));
    p2->setPlaceholderText(QtText(dotplot::GoToPlaceholder(length2, records2)));
    layout->addRow(QString::fromUtf8(dotplot::kGoToP1Label), p1);
    layout->addRow(QString::fromUtf8(dotplot::kGoToP2Label), p2);
    auto* note = new QLabel(QString::fromUtf8(dotplot::kGoToNote), &dialog);
    layout->addRow(note);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    layout->addRow(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // The lambda reads the fields' current text on each call; it captures by reference, which
    // holds because the dialog runs and closes before the function returns.
    const auto target = [&] {
        return dotplot::ParseGoTo(p1->text().toStdString(), p2->text().toStdString(), length1,
                                  length2, records1, records2);
    };
    const auto check = [&] {
        // OK stays enabled only while ParseGoTo accepts both fields together.
        buttons->button(QDialogButtonBox::Ok)->setEnabled(target().has_value());
    };
    QObject::connect(p1, &QLineEdit::textChanged, &dialog, check);
    QObject::connect(p2, &QLineEdit::textChanged, &dialog, check);
    check();
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    // The answer is parsed again from the final text, so it can still be empty if that text does
    // not parse.
    return target();
}

std::optional<std::pair<std::filesystem::path, std::filesystem::path>>
TQtPlotDialogs::ChooseSequenceFiles(QWidget* owner, const QString& title) {
    const QString filter = QtFilters(dotplot::kSequenceFilters);
    // Both at once, or the first and then the second in a dialog of its own.
    std::vector<std::filesystem::path> names;
    // Links that are not local files are dropped by Chosen, so names may hold fewer entries than
    // the number of links chosen.
    for (const QUrl& url : QFileDialog::getOpenFileUrls(
             owner, QtText(dotplot::BothSequencesDialogTitle(title.toStdString())), last_folder_,
             filter))
        if (const std::optional<std::filesystem::path> name = Chosen(url)) names.push_back(*name);
    if (names.empty()) return std::nullopt;
    // When a single file was chosen, a second dialog asks for the other one; cancelling it cancels
    // the whole choice.
    if (names.size() == 1) {
        const std::optional<std::filesystem::path> second = Chosen(QFileDialog::getOpenFileUrl(
            owner, QtText(dotplot::SecondSequenceDialogTitle(title.toStdString())), last_folder_,
            filter));
        if (!second) return std::nullopt;
        names.push_back(*second);
    }
    // Only more than two files can reach this point, and the message is given their count.
    if (names.size() != 2) {
        ShowError(owner, QtText(dotplot::WrongSequenceCountText(names.size())));
        return std::nullopt;
    }
    return std::make_pair(names[0], names[1]);
}

void TQtPlotDialogs::ShowError(QWidget* owner, const QString& text) {
    // The message box is modal to owner and uses the viewer's title, whatever action failed.
    QMessageBox box(QMessageBox::Critical, QString::fromUtf8(dotplot::kViewerTitle), text,
                    QMessageBox::Ok, owner);
    box.exec();
}

void TQtPlotDialogs::ShowAbout(QWidget* owner, const QString& text) {
    QMessageBox::about(owner, QString::fromUtf8(dotplot::kAboutTitle), text);
}

// The text replaces what the system clipboard held.
void TQtPlotDialogs::CopyText(const QString& text) { QGuiApplication::clipboard()->setText(text); }

void TQtPlotDialogs::CopyImage(const QImage& image) {
    QGuiApplication::clipboard()->setImage(image);
}
