// SPDX-License-Identifier: MIT
// The program's one window: three file-name fields with their Browse buttons, the symbol
// list with its editing controls, and the start button.
#pragma once

#include <QString>
#include <QWidget>
#include <filesystem>
#include <string>
#include <vector>

#include "FontChoice.h"
#include "QtUserDialogs.h"
#include "form/window_steps.h"

class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// The rules of file_choice.h read a QString name as its UTF-8.
namespace form {
template <>
struct TNameText<QString> {
    static std::string ToNative(const QString& text) { return text.toStdString(); }
    static QString FromNative(const std::string& native) { return QString::fromStdString(native); }
};
}  // namespace form

// What the buttons do is form::TWindowSteps'; this gives it Qt's controls.
class TForm1 : public QWidget, private form::TWindowControls<QString> {
    Q_OBJECT

  public:
    // `applicationTitle` captions the boxes that report a failed file operation;
    // `windowFont` draws every text of the window (the bold start button in its bold form).
    TForm1(TUserDialogs& dialogs, QString applicationTitle,
           const QFont& windowFont = ChooseWindowFont(), QWidget* parent = nullptr);
    ~TForm1() override;

  public slots:
    void Button1Click();  // choose the first chain file, propose the coordinate file
    void Button2Click();  // choose the second chain file
    void Button3Click();  // choose the coordinate file
    void Button4Click();  // run the conversion and show its outcome
    void Button5Click();  // append the symbol typed into Edit4
    void Button6Click();  // remove the marked symbols

  private:
    // form::TWindowControls
    void SetFieldText(form::TNameField field, const QString& text) override;
    [[nodiscard]] QString FieldText(form::TNameField field) const override;
    [[nodiscard]] std::vector<std::string> Symbols() const override;
    [[nodiscard]] bool SymbolTyped() const override;
    void AppendTypedSymbol() override;
    [[nodiscard]] std::vector<bool> MarkedSymbols() const override;
    void DeleteSymbol(std::size_t row) override;
    void UnmarkSymbols() override;
    void ShowOutcome(const form::TOutcomeBox& box) override;
    [[nodiscard]] QLineEdit* Field(form::TNameField field) const;

    // The components; the window owns the widgets through Qt's parent ownership.
    QPushButton* Button1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QPushButton* Button2 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QPushButton* Button4 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label5 = nullptr;
    QPushButton* Button3 = nullptr;
    QLineEdit* Edit3 = nullptr;
    QFrame* Panel1 = nullptr;
    QFrame* Panel2 = nullptr;
    QListWidget* ListBox1 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* Edit4 = nullptr;
    QPushButton* Button5 = nullptr;
    QPushButton* Button6 = nullptr;
    QLabel* Label3 = nullptr;

    TUserDialogs& dialogs_;
    form::TWindowSteps<QWidget*, QString> steps_;
};
