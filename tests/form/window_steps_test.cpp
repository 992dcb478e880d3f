// SPDX-License-Identifier: MIT
// The six buttons' steps on a fake window: what each Browse button puts into which field and
// offers next time, the run's box by its outcome, the wait cursor gone before the box shows,
// and the symbol list's add and remove.
#include "form/window_steps.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "temp_folder.h"

namespace form {
namespace {

using TOwner = int;

class TScriptedDialogs final : public TUserDialogs<TOwner, std::string> {
  public:
    std::deque<std::optional<std::string>> answers;  // running out cancels
    std::vector<TFileDialogRequest<std::string>> requests;

    std::optional<std::string> ExecuteFileDialog(
        TOwner /*owner*/, const TFileDialogRequest<std::string>& request) override {
        requests.push_back(request);
        if (answers.empty()) return std::nullopt;
        std::optional<std::string> answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void ShowMessageBox(TOwner /*owner*/, const TMessageBoxRequest<std::string>&) override {}
};

// Whether the wait cursor shows, for the box to check.
bool gWaitShown = false;
struct TFakeCursor {
    static bool ShowWait() {
        gWaitShown = true;
        return false;
    }
    static void Restore(bool /*replaced*/) { gWaitShown = false; }
};

class TFakeControls final : public TWindowControls<std::string> {
  public:
    std::map<TNameField, std::string> fields;
    std::vector<std::string> symbols;
    std::vector<bool> marked;
    std::string typed;
    std::vector<TOutcomeBox> boxes;
    bool waitShownAtBox = true;

    void SetFieldText(TNameField field, const std::string& text) override { fields[field] = text; }
    [[nodiscard]] std::string FieldText(TNameField field) const override {
        return fields.contains(field) ? fields.at(field) : std::string();
    }
    [[nodiscard]] std::vector<std::string> Symbols() const override { return symbols; }
    [[nodiscard]] bool SymbolTyped() const override { return !typed.empty(); }
    void AppendTypedSymbol() override {
        symbols.push_back(typed);
        marked.push_back(false);
    }
    [[nodiscard]] std::vector<bool> MarkedSymbols() const override { return marked; }
    void DeleteSymbol(std::size_t row) override {
        symbols.erase(symbols.begin() + static_cast<std::ptrdiff_t>(row));
        marked.erase(marked.begin() + static_cast<std::ptrdiff_t>(row));
    }
    void UnmarkSymbols() override { marked.assign(marked.size(), false); }
    void ShowOutcome(const TOutcomeBox& box) override {
        boxes.push_back(box);
        waitShownAtBox = gWaitShown;
    }
};

class WindowStepsTest : public testing::Test {
  protected:
    TScriptedDialogs dialogs_;
    TFakeControls controls_;
    TWindowSteps<TOwner, std::string> steps_{dialogs_, controls_, "Vexaron"};
};

// Button1 fills the first field and proposes the coordinate file next to it, also after a
// cancel (the name last chosen); before any choice it leaves the target alone. Button2
// fills the second; Button3 makes sure of ".cor" and offers that name next time.
TEST_F(WindowStepsTest, BrowseButtonsFillTheirFields) {
    controls_.fields[TNameField::Target] = "typed.cor";
    steps_.ChooseFirstChain(1);  // cancelled before any choice
    EXPECT_EQ(controls_.fields[TNameField::FirstChain], "");
    EXPECT_EQ(controls_.fields[TNameField::Target], "typed.cor");

    dialogs_.answers = {"/data/alpha.ptn"};
    steps_.ChooseFirstChain(1);
    EXPECT_EQ(controls_.fields[TNameField::Target], "/data/alpha.cor");
    controls_.fields[TNameField::Target] = "other.cor";
    steps_.ChooseFirstChain(1);  // cancelled: the name last chosen again
    EXPECT_EQ(controls_.fields[TNameField::FirstChain], "/data/alpha.ptn");
    EXPECT_EQ(controls_.fields[TNameField::Target], "/data/alpha.cor");

    dialogs_.answers = {"/data/beta.ptn"};
    steps_.ChooseSecondChain(1);
    EXPECT_EQ(controls_.fields[TNameField::SecondChain], "/data/beta.ptn");

    dialogs_.answers = {"/out/result"};
    steps_.ChooseTarget(1);
    EXPECT_EQ(controls_.fields[TNameField::Target], "/out/result.cor");
    steps_.ChooseTarget(1);  // cancelled
    EXPECT_EQ(controls_.fields[TNameField::Target], "/out/result.cor");

    ASSERT_EQ(dialogs_.requests.size(), 6u);
    for (const std::size_t chain : {0u, 1u, 2u, 3u})
        EXPECT_EQ(dialogs_.requests[chain].filter.pattern, kChainFileFilter.pattern);
    EXPECT_EQ(dialogs_.requests[3].kind, TFileDialogKind::Open);
    EXPECT_EQ(dialogs_.requests[4].kind, TFileDialogKind::Save);
    EXPECT_EQ(dialogs_.requests[4].filter.pattern, kCoordinateFileFilter.pattern);
    EXPECT_EQ(dialogs_.requests[5].fileName, "/out/result.cor");
    EXPECT_EQ(steps_.SaveDialog1.FileName(), "/out/result.cor");
}

// Button4 runs on what the fields name and reports it in its box, the wait cursor gone.
TEST_F(WindowStepsTest, TheRunIsReportedByItsOutcome) {
    const test_support::TempFolder folder;
    const std::filesystem::path one = folder.Write("one.ptn", "MKV\r\n");
    const std::filesystem::path two = folder.Write("two.ptn", "AKV\r\n");
    struct Case {
        const char* name;
        std::string first;
        std::string target;
        TBoxIcon icon;
        std::string caption;
    };
    const std::vector<Case> cases = {
        {"no chains", "", (folder / "out.cor").string(), TBoxIcon::Warning, "Fehler"},
        {"converted", one.string(), (folder / "out.cor").string(), TBoxIcon::Information,
         "Information"},
        {"target unwritable", one.string(), (folder / "no" / "out.cor").string(), TBoxIcon::Error,
         "Vexaron"},
    };
    controls_.symbols = {"K", "V"};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        controls_.fields[TNameField::FirstChain] = test.first;
        controls_.fields[TNameField::SecondChain] = two.string();
        controls_.fields[TNameField::Target] = test.target;
        controls_.boxes.clear();
        steps_.Convert<TFakeCursor>();
        ASSERT_EQ(controls_.boxes.size(), 1u);
        EXPECT_EQ(controls_.boxes[0].icon, test.icon);
        EXPECT_EQ(controls_.boxes[0].caption, test.caption);
        EXPECT_FALSE(controls_.waitShownAtBox);
    }
    // The symbols searched for were the list's: K and V at (2, 2) and (3, 3).
    EXPECT_EQ(test_support::ReadBytes(folder / "out.cor"), "3\r\n3\r\n2,2\r\n3,3\r\n");
}

// Button5 appends what is typed while there is room; Button6 removes every marked entry
// and leaves none marked.
TEST_F(WindowStepsTest, TheSymbolListAddsAndRemoves) {
    controls_.symbols = {"A", "B", "C", "D"};
    controls_.marked = {true, true, false, true};
    steps_.RemoveMarkedSymbols();
    EXPECT_EQ(controls_.symbols, std::vector<std::string>{"C"});
    EXPECT_EQ(controls_.marked, std::vector<bool>{false});

    steps_.AddSymbol();  // nothing typed
    EXPECT_EQ(controls_.symbols.size(), 1u);
    controls_.typed = "x";
    while (controls_.symbols.size() < kSymbolCapacity + 2) {
        const std::size_t before = controls_.symbols.size();
        steps_.AddSymbol();
        if (controls_.symbols.size() == before) break;
    }
    EXPECT_EQ(controls_.symbols.size(), kSymbolCapacity);
    EXPECT_EQ(controls_.symbols.back(), "x");
}

}  // namespace
}  // namespace form
