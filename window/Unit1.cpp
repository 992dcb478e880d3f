#include "Unit1.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMimeData>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QUrl>
#include <QValidator>
#include <algorithm>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "UserDialogs.h"
#include "conversion.h"

namespace {

// The layout is drawn for 13-pixel text in an 11-pixel sans-serif face; Liberation Sans is
// the face whose widths keep every text of the window inside the fixed geometry.
constexpr int kFontPixelSize = 11;
constexpr int kLabelHeight = 13;
constexpr int kListRowHeight = 13;
constexpr int kClientWidth = 249;
constexpr int kClientHeight = 300;
constexpr int kSymbolCapacity = 20;

const QString kChainFileFilter = QStringLiteral("Proteinkettendatei (*.ptn)");
const QString kCoordinateFileFilter = QStringLiteral("Koordinatendatei (*.cor)");
const QString kCorSuffix = QStringLiteral(".cor");

// The 20 one-letter amino-acid codes, in ascending character order.
constexpr char kDefaultSymbols[] = "acdefghiklmnpqrstvwy";

// A file-name field that also takes a file dropped from a file manager: the file's local
// path replaces the field's text, just as if it had been typed.
class TFileNameEdit final : public QLineEdit {
  public:
    TFileNameEdit(const QString& text, QWidget* parent) : QLineEdit(text, parent) {}

  protected:
    void dragEnterEvent(QDragEnterEvent* event) override {
        if (!event->mimeData()->hasUrls()) return QLineEdit::dragEnterEvent(event);
        if (!DroppedFile(*event->mimeData()).isEmpty()) event->acceptProposedAction();
    }

    void dragMoveEvent(QDragMoveEvent* event) override {
        if (!event->mimeData()->hasUrls()) return QLineEdit::dragMoveEvent(event);
        if (!DroppedFile(*event->mimeData()).isEmpty()) event->acceptProposedAction();
    }

    void dropEvent(QDropEvent* event) override {
        // File managers also offer the URLs as plain text; a list of "file://" lines must
        // never end up in the field, so anything carrying URLs is handled here.
        if (!event->mimeData()->hasUrls()) return QLineEdit::dropEvent(event);
        const QString path = DroppedFile(*event->mimeData());
        if (path.isEmpty()) return;
        // Replacing through the edit history keeps the drop undoable with Ctrl+Z.
        selectAll();
        insert(path);
        event->acceptProposedAction();
    }

  private:
    // The path of the one local file dragged, or empty when the drag carries anything else.
    static QString DroppedFile(const QMimeData& mimeData) {
        const QList<QUrl> urls = mimeData.urls();
        if (urls.size() != 1 || !urls.constFirst().isLocalFile()) return {};
        return urls.constFirst().toLocalFile();
    }
};

// A symbol is one byte in the chain files, so Edit4 takes one character that has a one-byte
// (Latin-1) code.
class TSymbolValidator final : public QValidator {
  public:
    using QValidator::QValidator;

    State validate(QString& input, int& /*cursorPosition*/) const override {
        if (input.size() > 1) return Invalid;
        if (!input.isEmpty() && input.front().unicode() > 0xFF) return Invalid;
        return Acceptable;
    }
};

class TFixedRowHeightDelegate final : public QStyledItemDelegate {
  public:
    TFixedRowHeightDelegate(int rowHeight, QObject* parent)
        : QStyledItemDelegate(parent), rowHeight_(rowHeight) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(rowHeight_);
        return size;
    }

  private:
    int rowHeight_;
};

// Shows the wait cursor for as long as it lives; a run over long chains takes seconds.
class TWaitCursor {
  public:
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;
};

QPushButton* MakeButton(QWidget* window, const char* name, const QString& text,
                        const QRect& geometry) {
    auto* button = new QPushButton(text, window);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(geometry);
    // In a plain window auto-default buttons are pressed by Enter as well as Space, but only
    // while they have the focus; nothing else in the window reacts to Enter.
    button->setAutoDefault(true);
    return button;
}

QLineEdit* MakeFileNameEdit(QWidget* window, const char* name, const QString& text,
                            const QRect& geometry) {
    auto* edit = new TFileNameEdit(text, window);
    edit->setObjectName(QLatin1String(name));
    edit->setGeometry(geometry);
    // File names read right to left where the user's language does, yet stay left-aligned
    // so that a path's start is always visible.
    if (QLocale().textDirection() == Qt::RightToLeft) {
        edit->setLayoutDirection(Qt::RightToLeft);
        edit->setAlignment(Qt::AlignAbsolute | Qt::AlignLeft | Qt::AlignVCenter);
    }
    return edit;
}

// Labels grow to their text, as far as the window's right edge.
QLabel* MakeLabel(QWidget* window, const char* name, const QString& text, const QPoint& position,
                  int designedWidth) {
    auto* label = new QLabel(text, window);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    const int textWidth = label->fontMetrics().horizontalAdvance(text);
    const int width = std::min(std::max(designedWidth, textWidth), kClientWidth - position.x());
    label->setGeometry(QRect(position, QSize(width, kLabelHeight)));
    return label;
}

QFrame* MakeSeparator(QWidget* window, const char* name, int top) {
    auto* separator = new QFrame(window);
    separator->setObjectName(QLatin1String(name));
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Raised);
    separator->setGeometry(0, top, kClientWidth, 2);
    return separator;
}

// Names reach the file system exactly as they stand in the field, blanks included.
std::filesystem::path FieldPath(const QLineEdit& field) {
    return std::filesystem::path(field.text().toStdString());
}

}  // namespace

QString DeriveTargetName(const QString& chainFileName) {
    const qsizetype fileNameStart = chainFileName.lastIndexOf(QLatin1Char('/')) + 1;
    const qsizetype extensionDot = chainFileName.lastIndexOf(QLatin1Char('.'));
    if (extensionDot < fileNameStart) return chainFileName + kCorSuffix;
    return chainFileName.left(extensionDot) + kCorSuffix;
}

QString EnsureCorSuffix(const QString& fileName) {
    if (fileName.endsWith(kCorSuffix, Qt::CaseSensitive)) return fileName;
    return fileName + kCorSuffix;
}

TForm1::TForm1(TUserDialogs& dialogs, QString applicationTitle, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      OpenDialog1(TFileDialogKind::Open, dialogs, this),
      OpenDialog2(TFileDialogKind::Open, dialogs, this),
      SaveDialog1(TFileDialogKind::Save, dialogs, this),
      dialogs_(dialogs),
      applicationTitle_(std::move(applicationTitle)) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Vexaron"));
    QFont windowFont(QStringLiteral("Liberation Sans"));
    windowFont.setPixelSize(kFontPixelSize);
    setFont(windowFont);
    setFixedSize(kClientWidth, kClientHeight);
    move(375, 236);

    Label1 = MakeLabel(this, "Label1",
                       QStringLiteral("Bitte geben Sie zwei Quelldateien, die Proteinket-"), {8, 8},
                       232);
    Label5 =
        MakeLabel(this, "Label5",
                  QStringLiteral("ten enthalten, und eine Zielkoordinatendatei an:"), {8, 24}, 226);

    Edit1 = MakeFileNameEdit(this, "Edit1", QString::fromLatin1(conversion::kSource1Placeholder),
                             {8, 48, 177, 21});
    Button1 = MakeButton(this, "Button1", QStringLiteral("Browse..."), {192, 48, 49, 25});
    Edit2 = MakeFileNameEdit(this, "Edit2", QString::fromLatin1(conversion::kSource2Placeholder),
                             {8, 80, 177, 21});
    Button2 = MakeButton(this, "Button2", QStringLiteral("Browse..."), {192, 80, 49, 25});
    Edit3 = MakeFileNameEdit(this, "Edit3", QString::fromLatin1(conversion::kTargetPlaceholder),
                             {8, 112, 177, 21});
    Button3 = MakeButton(this, "Button3", QStringLiteral("Browse..."), {192, 112, 49, 25});

    Panel1 = MakeSeparator(this, "Panel1", 144);

    Label2 =
        MakeLabel(this, "Label2", QStringLiteral("Bitte die vorkommenden Symbole alphabetisch"),
                  {8, 160}, 220);
    Label3 = MakeLabel(this, "Label3", QStringLiteral("aufsteigend (ASCII-Werte) festlegen:"),
                       {8, 172}, 172);

    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setGeometry(8, 192, 113, 49);
    ListBox1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListBox1->setItemDelegate(new TFixedRowHeightDelegate(kListRowHeight, ListBox1));
    ListBox1->setUniformItemSizes(true);
    for (const char symbol : std::string_view(kDefaultSymbols)) {
        ListBox1->addItem(QString(QLatin1Char(symbol)));
    }

    Edit4 = new QLineEdit(this);
    Edit4->setObjectName(QStringLiteral("Edit4"));
    Edit4->setGeometry(136, 192, 41, 21);
    Edit4->setMaxLength(1);
    Edit4->setValidator(new TSymbolValidator(Edit4));
    Button5 = MakeButton(this, "Button5", QStringLiteral("--> add"), {184, 192, 49, 21});
    Button6 = MakeButton(this, "Button6", QStringLiteral("remove marked"), {136, 220, 97, 21});

    Panel2 = MakeSeparator(this, "Panel2", 256);

    Button4 = MakeButton(this, "Button4", QStringLiteral("Vorgang starten..."), {24, 264, 193, 33});
    QFont startFont = Button4->font();
    startFont.setBold(true);
    Button4->setFont(startFont);

    // The keyboard walks the controls in the order the user works through them; the start
    // button comes right after the two chain files.
    QWidget* const tabOrder[] = {Button1, Edit1,    Button2, Edit2,   Button4, Button3,
                                 Edit3,   ListBox1, Edit4,   Button5, Button6};
    for (std::size_t i = 1; i < std::size(tabOrder); ++i) {
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
    }
    Button1->setFocus();

    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TForm1::Button4Click);
    connect(Button5, &QPushButton::clicked, this, &TForm1::Button5Click);
    connect(Button6, &QPushButton::clicked, this, &TForm1::Button6Click);
}

TForm1::~TForm1() = default;

void TForm1::Button1Click() {
    OpenDialog1.SetFilter(kChainFileFilter);
    // A cancelled dialog still fills the field with the name last chosen in it.
    OpenDialog1.Execute();
    const QString chainFileName = OpenDialog1.FileName();
    Edit1->setText(chainFileName);
    if (!chainFileName.isEmpty()) Edit3->setText(DeriveTargetName(chainFileName));
}

void TForm1::Button2Click() {
    OpenDialog2.SetFilter(kChainFileFilter);
    OpenDialog2.Execute();
    Edit2->setText(OpenDialog2.FileName());
}

void TForm1::Button3Click() {
    SaveDialog1.SetFilter(kCoordinateFileFilter);
    SaveDialog1.Execute();
    const QString chosen = SaveDialog1.FileName();
    if (chosen.isEmpty()) return;
    // The dialog remembers the suffixed name, so it offers exactly what the field shows.
    SaveDialog1.SetFileName(EnsureCorSuffix(chosen));
    Edit3->setText(SaveDialog1.FileName());
}

void TForm1::Button4Click() {
    std::vector<std::string> symbols;
    symbols.reserve(static_cast<std::size_t>(ListBox1->count()));
    for (int row = 0; row < ListBox1->count(); ++row) {
        // Each entry's Latin-1 code is the byte the chains are searched for.
        symbols.push_back(ListBox1->item(row)->text().toLatin1().toStdString());
    }

    const conversion::ConversionOutcome outcome = [&] {
        const TWaitCursor waitCursor;
        return conversion::RunConversion(FieldPath(*Edit1), FieldPath(*Edit2), FieldPath(*Edit3),
                                         symbols);
    }();

    TMessageBoxRequest box{TMessageIcon::Error, applicationTitle_,
                           QString::fromStdString(outcome.message)};
    switch (outcome.kind) {
        case conversion::OutcomeKind::SourcesMissing:
        case conversion::OutcomeKind::TargetMissing:
        case conversion::OutcomeKind::TargetIsSource:
            box.icon = TMessageIcon::Warning;
            box.caption = QStringLiteral("Fehler");
            break;
        case conversion::OutcomeKind::Success:
            box.icon = TMessageIcon::Information;
            box.caption = QStringLiteral("Information");
            break;
        case conversion::OutcomeKind::FileFailure:
            break;
    }
    dialogs_.ShowMessageBox(this, box);
}

void TForm1::Button5Click() {
    const QString symbol = Edit4->text();
    if (symbol.isEmpty() || ListBox1->count() >= kSymbolCapacity) return;
    ListBox1->addItem(symbol);
}

void TForm1::Button6Click() {
    // Removing an entry moves the next one into its row, which is then looked at in turn.
    for (int row = 0; row < ListBox1->count();) {
        if (ListBox1->item(row)->isSelected()) {
            const std::unique_ptr<QListWidgetItem> removed(ListBox1->takeItem(row));
        } else {
            ++row;
        }
    }
    ListBox1->clearSelection();
}
