// SPDX-License-Identifier: MIT
// What the window's six buttons do, step by step, written once for every front end: the
// three Browse buttons with their dialogs, the start button's run and its outcome box, and
// the symbol list's two buttons. The front end implements TWindowControls with its own
// controls and calls the step of each button; it keeps only the toolkit's calls.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "conversion.h"
#include "form/file_choice.h"
#include "form/file_dialog.h"
#include "form/outcome_box.h"
#include "form/symbol_list.h"
#include "form/user_dialogs.h"
#include "form/wait_cursor.h"

namespace form {

// The three file-name fields: Edit1, Edit2 and Edit3.
enum class TNameField { FirstChain, SecondChain, Target };

// How a front end's text type holds a file name for the rules of file_choice.h: `ToNative`
// gives the std::string (UTF-8) or std::wstring (the system's UTF-16) those take, exactly,
// and `FromNative` takes their answer back. std::wstring is its own; a toolkit with a text
// type of its own specializes this.
template <typename Text>
struct TNameText {
    static const Text& ToNative(const Text& text) { return text; }
    static Text FromNative(Text native) { return native; }
};

// The window's own controls, as the steps read and change them.
template <typename Text>
class TWindowControls {
  public:
    virtual void SetFieldText(TNameField field, const Text& text) = 0;
    [[nodiscard]] virtual Text FieldText(TNameField field) const = 0;

    // The symbol list's entries, each the one byte the chains are searched for.
    [[nodiscard]] virtual std::vector<std::string> Symbols() const = 0;
    // Whether the symbol field holds a symbol the list can take.
    [[nodiscard]] virtual bool SymbolTyped() const = 0;
    // Appends that symbol as the list's last entry.
    virtual void AppendTypedSymbol() = 0;
    // Which entries are marked, from the first.
    [[nodiscard]] virtual std::vector<bool> MarkedSymbols() const = 0;
    virtual void DeleteSymbol(std::size_t row) = 0;
    virtual void UnmarkSymbols() = 0;

    // Shows the box that reports a run, once its wait cursor is gone.
    virtual void ShowOutcome(const TOutcomeBox& box) = 0;

  protected:
    ~TWindowControls() = default;
};

template <typename Owner, typename Text>
class TWindowSteps {
  public:
    // `applicationTitle` (UTF-8) captions the boxes that report a failed file operation.
    TWindowSteps(TUserDialogs<Owner, Text>& dialogs, TWindowControls<Text>& controls,
                 std::string applicationTitle)
        : OpenDialog1(TFileDialogKind::Open, dialogs),
          OpenDialog2(TFileDialogKind::Open, dialogs),
          SaveDialog1(TFileDialogKind::Save, dialogs),
          controls_(controls),
          applicationTitle_(std::move(applicationTitle)) {}

    // Button1: the first chain file, and the coordinate file proposed next to it. A
    // cancelled dialog still fills the field with the name last chosen in it.
    void ChooseFirstChain(Owner owner) {
        OpenDialog1.SetFilter(kChainFileFilter);
        OpenDialog1.Execute(owner);
        const Text& chainFileName = OpenDialog1.FileName();
        controls_.SetFieldText(TNameField::FirstChain, chainFileName);
        if (auto proposal = ProposedTargetName(Names::ToNative(chainFileName)))
            controls_.SetFieldText(TNameField::Target, Names::FromNative(std::move(*proposal)));
    }

    // Button2: the second chain file.
    void ChooseSecondChain(Owner owner) {
        OpenDialog2.SetFilter(kChainFileFilter);
        OpenDialog2.Execute(owner);
        controls_.SetFieldText(TNameField::SecondChain, OpenDialog2.FileName());
    }

    // Button3: the coordinate file, ".cor" made sure of.
    void ChooseTarget(Owner owner) {
        SaveDialog1.SetFilter(kCoordinateFileFilter);
        SaveDialog1.Execute(owner);
        auto chosen = ChosenCoordinateFile(Names::ToNative(SaveDialog1.FileName()));
        if (!chosen) return;
        // The dialog remembers the suffixed name, so it offers exactly what the field shows.
        SaveDialog1.SetFileName(Names::FromNative(std::move(*chosen)));
        controls_.SetFieldText(TNameField::Target, SaveDialog1.FileName());
    }

    // Button4: the conversion, under the wait cursor (`Cursor`, see wait_cursor.h), and the
    // box that reports it.
    template <typename Cursor>
    void Convert() {
        const std::vector<std::string> symbols = controls_.Symbols();
        const conversion::ConversionOutcome outcome = RunUnderWaitCursor<Cursor>([&] {
            return conversion::RunConversion(FieldPath(TNameField::FirstChain),
                                             FieldPath(TNameField::SecondChain),
                                             FieldPath(TNameField::Target), symbols);
        });
        controls_.ShowOutcome(BoxForOutcome(outcome, applicationTitle_));
    }

    // Button5: the symbol typed appended, where the list has room.
    void AddSymbol() {
        if (AddsSymbol(controls_.SymbolTyped(), controls_.Symbols().size()))
            controls_.AppendTypedSymbol();
    }

    // Button6: every marked symbol removed, none marked after.
    void RemoveMarkedSymbols() {
        for (const std::size_t row : RowsToDelete(controls_.MarkedSymbols()))
            controls_.DeleteSymbol(row);
        controls_.UnmarkSymbols();
    }

    // The window's three file dialogs, each keeping its last name.
    TFileDialog<Owner, Text> OpenDialog1;
    TFileDialog<Owner, Text> OpenDialog2;
    TFileDialog<Owner, Text> SaveDialog1;

  private:
    using Names = TNameText<Text>;

    // The name a run uses for what a field holds: as it stands, in any script the system
    // allows, only Windows' quotes of "Copy as path" taken off (UnquotedFileName).
    [[nodiscard]] std::filesystem::path FieldPath(TNameField field) const {
        return std::filesystem::path(UnquotedFileName(Names::ToNative(controls_.FieldText(field))));
    }

    TWindowControls<Text>& controls_;
    const std::string applicationTitle_;
};

}  // namespace form
