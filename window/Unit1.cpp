// SPDX-License-Identifier: MIT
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
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "FileNameToolTip.h"
#include "ScreenPlacement.h"
#include "form/label_width.h"
#include "form/layout.h"

namespace {

QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QRect Geometry(const form::TControlLayout& layout) {
    return {layout.bounds.left, layout.bounds.top, layout.bounds.width, layout.bounds.height};
}

void Name(QWidget& component, const form::TControlLayout& layout) {
    component.setObjectName(FromUtf8(layout.name));
}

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

  protected:
    // In a face whose line is higher than the row, entries sit on the row's bottom, as the
    // labels' texts do, so that their descenders stay inside.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (option->fontMetrics.height() > rowHeight_) {
            option->displayAlignment = Qt::AlignLeft | Qt::AlignBottom;
        }
    }

  private:
    int rowHeight_;
};

// Qt keeps a stack of override cursors: restoring takes the wait cursor off it, so there is
// nothing to give back.
struct TQtCursor {
    static bool ShowWait() {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        return true;
    }
    static void Restore(bool /*shown*/) { QApplication::restoreOverrideCursor(); }
};

QPushButton* MakeButton(QWidget* window, const form::TControlLayout& layout) {
    auto* button = new QPushButton(FromUtf8(layout.text), window);
    Name(*button, layout);
    button->setGeometry(Geometry(layout));
    if (layout.bold) {
        QFont boldFont = button->font();
        boldFont.setBold(true);
        button->setFont(boldFont);
    }
    // In a plain window auto-default buttons are pressed by Enter as well as Space, but only
    // while they have the focus; nothing else in the window reacts to Enter.
    button->setAutoDefault(true);
    return button;
}

QLineEdit* MakeFileNameEdit(QWidget* window, const form::TControlLayout& layout) {
    auto* edit = new TFileNameEdit(FromUtf8(layout.text), window);
    Name(*edit, layout);
    edit->setGeometry(Geometry(layout));
    // File names read right to left where the user's language does, yet stay left-aligned
    // so that a path's start is always visible.
    if (layout.rightToLeftReading && QLocale().textDirection() == Qt::RightToLeft) {
        edit->setLayoutDirection(Qt::RightToLeft);
        edit->setAlignment(Qt::AlignAbsolute | Qt::AlignLeft | Qt::AlignVCenter);
    }
    ShowTextAsToolTip(*edit);
    return edit;
}

// Labels grow to their text, as far as the window's right edge (form::LabelWidth).
QLabel* MakeLabel(QWidget* window, const form::TControlLayout& layout) {
    auto* label = new QLabel(FromUtf8(layout.text), window);
    Name(*label, layout);
    label->setTextFormat(Qt::PlainText);
    // In a face whose line is higher than the label (Nimbus Sans keeps room for accents on
    // capitals), the text sits on the label's bottom so that its descenders stay inside.
    if (label->fontMetrics().height() > layout.bounds.height) {
        label->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    }
    QRect geometry = Geometry(layout);
    geometry.setWidth(
        form::LabelWidth(layout.bounds, label->fontMetrics().horizontalAdvance(label->text())));
    label->setGeometry(geometry);
    return label;
}

QFrame* MakeSeparator(QWidget* window, const form::TControlLayout& layout) {
    auto* separator = new QFrame(window);
    Name(*separator, layout);
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Raised);
    separator->setGeometry(Geometry(layout));
    return separator;
}

}  // namespace

TForm1::TForm1(TUserDialogs& dialogs, QString applicationTitle, const QFont& windowFont,
               QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      dialogs_(dialogs),
      steps_(dialogs, *this, applicationTitle.toStdString()) {
    using form::Layout;
    using form::TControl;
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(FromUtf8(form::kWindow.caption));
    setFont(windowFont);
    // The geometry is fixed, so the window is never mirrored, also not when Qt's own texts
    // are in a right-to-left language.
    setLayoutDirection(Qt::LeftToRight);
    setFixedSize(form::kWindow.clientWidth, form::kWindow.clientHeight);
    move(form::kWindow.left, form::kWindow.top);
    KeepOnScreen(*this);

    Label1 = MakeLabel(this, Layout(TControl::Label1));
    Label5 = MakeLabel(this, Layout(TControl::Label5));

    Edit1 = MakeFileNameEdit(this, Layout(TControl::Edit1));
    Button1 = MakeButton(this, Layout(TControl::Button1));
    Edit2 = MakeFileNameEdit(this, Layout(TControl::Edit2));
    Button2 = MakeButton(this, Layout(TControl::Button2));
    Edit3 = MakeFileNameEdit(this, Layout(TControl::Edit3));
    Button3 = MakeButton(this, Layout(TControl::Button3));

    Panel1 = MakeSeparator(this, Layout(TControl::Panel1));

    Label2 = MakeLabel(this, Layout(TControl::Label2));
    Label3 = MakeLabel(this, Layout(TControl::Label3));

    const form::TControlLayout& listLayout = Layout(TControl::ListBox1);
    ListBox1 = new QListWidget(this);
    Name(*ListBox1, listLayout);
    ListBox1->setGeometry(Geometry(listLayout));
    ListBox1->setSelectionMode(listLayout.extendedSelection ? QAbstractItemView::ExtendedSelection
                                                            : QAbstractItemView::SingleSelection);
    ListBox1->setSortingEnabled(listLayout.sorted);
    ListBox1->setItemDelegate(new TFixedRowHeightDelegate(listLayout.itemHeight, ListBox1));
    ListBox1->setUniformItemSizes(true);
    for (const char symbol : form::kDefaultSymbols) {
        ListBox1->addItem(QString(QLatin1Char(symbol)));
    }

    const form::TControlLayout& symbolLayout = Layout(TControl::Edit4);
    Edit4 = new QLineEdit(FromUtf8(symbolLayout.text), this);
    Name(*Edit4, symbolLayout);
    Edit4->setGeometry(Geometry(symbolLayout));
    Edit4->setMaxLength(symbolLayout.maxLength);
    Edit4->setValidator(new TSymbolValidator(Edit4));
    Button5 = MakeButton(this, Layout(TControl::Button5));
    Button6 = MakeButton(this, Layout(TControl::Button6));

    Panel2 = MakeSeparator(this, Layout(TControl::Panel2));

    Button4 = MakeButton(this, Layout(TControl::Button4));

    // The keyboard walks the controls in the order the user works through them; the start
    // button comes right after the two chain files.
    const std::vector<form::TControl> focusOrder = form::FocusOrder();
    const auto component = [this](form::TControl control) {
        return findChild<QWidget*>(FromUtf8(Layout(control).name), Qt::FindDirectChildrenOnly);
    };
    for (std::size_t i = 1; i < focusOrder.size(); ++i) {
        setTabOrder(component(focusOrder[i - 1]), component(focusOrder[i]));
    }
    component(focusOrder.front())->setFocus();

    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TForm1::Button4Click);
    connect(Button5, &QPushButton::clicked, this, &TForm1::Button5Click);
    connect(Button6, &QPushButton::clicked, this, &TForm1::Button6Click);
}

TForm1::~TForm1() = default;

void TForm1::Button1Click() { steps_.ChooseFirstChain(this); }

void TForm1::Button2Click() { steps_.ChooseSecondChain(this); }

void TForm1::Button3Click() { steps_.ChooseTarget(this); }

void TForm1::Button4Click() { steps_.Convert<TQtCursor>(); }

void TForm1::Button5Click() { steps_.AddSymbol(); }

void TForm1::Button6Click() { steps_.RemoveMarkedSymbols(); }

QLineEdit* TForm1::Field(form::TNameField field) const {
    switch (field) {
        case form::TNameField::FirstChain:
            return Edit1;
        case form::TNameField::SecondChain:
            return Edit2;
        case form::TNameField::Target:
            break;
    }
    return Edit3;
}

void TForm1::SetFieldText(form::TNameField field, const QString& text) {
    Field(field)->setText(text);
}

QString TForm1::FieldText(form::TNameField field) const { return Field(field)->text(); }

std::vector<std::string> TForm1::Symbols() const {
    std::vector<std::string> symbols;
    symbols.reserve(static_cast<std::size_t>(ListBox1->count()));
    for (int row = 0; row < ListBox1->count(); ++row) {
        // Each entry's Latin-1 code is the byte the chains are searched for.
        symbols.push_back(ListBox1->item(row)->text().toLatin1().toStdString());
    }
    return symbols;
}

bool TForm1::SymbolTyped() const { return !Edit4->text().isEmpty(); }

void TForm1::AppendTypedSymbol() { ListBox1->addItem(Edit4->text()); }

std::vector<bool> TForm1::MarkedSymbols() const {
    std::vector<bool> marked;
    for (int row = 0; row < ListBox1->count(); ++row) {
        marked.push_back(ListBox1->item(row)->isSelected());
    }
    return marked;
}

void TForm1::DeleteSymbol(std::size_t row) {
    const std::unique_ptr<QListWidgetItem> removed(ListBox1->takeItem(static_cast<int>(row)));
}

void TForm1::UnmarkSymbols() { ListBox1->clearSelection(); }

void TForm1::ShowOutcome(const form::TOutcomeBox& box) {
    dialogs_.ShowMessageBox(
        this, {box.icon, QString::fromStdString(box.caption), QString::fromStdString(box.text)});
}
