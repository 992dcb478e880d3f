// SPDX-License-Identifier: MIT
#include "form/file_dialog.h"

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace form {
namespace {

// Stands for a front end whose windows are numbered and whose texts are std::string.
using TOwner = int;

// Answers from a script (nothing, or running out of answers, cancels) and records requests.
class TScriptedDialogs final : public TUserDialogs<TOwner, std::string> {
  public:
    std::deque<std::optional<std::string>> answers;
    std::vector<TFileDialogRequest<std::string>> requests;
    std::vector<TOwner> owners;

    std::optional<std::string> ExecuteFileDialog(
        TOwner owner, const TFileDialogRequest<std::string>& request) override {
        requests.push_back(request);
        owners.push_back(owner);
        if (answers.empty()) return std::nullopt;
        std::optional<std::string> answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void ShowMessageBox(TOwner /*owner*/, const TMessageBoxRequest<std::string>&) override {}
};

// Each showing offers the name last confirmed, never one that came before a cancel.
TEST(FileDialogTest, KeepsTheLastConfirmedNameThroughCancels) {
    TScriptedDialogs dialogs;
    dialogs.answers = {std::nullopt, "/data/alpha.ptn", std::nullopt, "/data/beta.ptn"};
    TFileDialog<TOwner, std::string> dialog(TFileDialogKind::Open, dialogs);
    dialog.SetFilter(kChainFileFilter);

    EXPECT_FALSE(dialog.Execute(7));
    EXPECT_EQ(dialog.FileName(), "");
    EXPECT_TRUE(dialog.Execute(7));
    EXPECT_EQ(dialog.FileName(), "/data/alpha.ptn");
    EXPECT_FALSE(dialog.Execute(7));
    EXPECT_EQ(dialog.FileName(), "/data/alpha.ptn");
    EXPECT_TRUE(dialog.Execute(8));
    EXPECT_EQ(dialog.FileName(), "/data/beta.ptn");

    ASSERT_EQ(dialogs.requests.size(), 4u);
    const char* const offered[] = {"", "", "/data/alpha.ptn", "/data/alpha.ptn"};
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(dialogs.requests[i].kind, TFileDialogKind::Open);
        EXPECT_EQ(dialogs.requests[i].filter.description, kChainFileFilter.description);
        EXPECT_EQ(dialogs.requests[i].filter.pattern, kChainFileFilter.pattern);
        EXPECT_EQ(dialogs.requests[i].fileName, offered[i]);
    }
    EXPECT_EQ(dialogs.owners, (std::vector<TOwner>{7, 7, 7, 8}));
}

// A name set by the window (the save dialog's suffixed name) is offered next time; the
// filter is whatever was set last.
TEST(FileDialogTest, OffersANameSetByTheWindow) {
    TScriptedDialogs dialogs;
    dialogs.answers = {"/out/result", std::nullopt};
    TFileDialog<TOwner, std::string> dialog(TFileDialogKind::Save, dialogs);
    dialog.SetFilter(kCoordinateFileFilter);

    EXPECT_TRUE(dialog.Execute(1));
    dialog.SetFileName("/out/result.cor");
    EXPECT_FALSE(dialog.Execute(1));

    ASSERT_EQ(dialogs.requests.size(), 2u);
    EXPECT_EQ(dialogs.requests[1].kind, TFileDialogKind::Save);
    EXPECT_EQ(dialogs.requests[1].filter.pattern, "*.COR");
    EXPECT_EQ(dialogs.requests[1].fileName, "/out/result.cor");
    EXPECT_EQ(dialog.FileName(), "/out/result.cor");
}

}  // namespace
}  // namespace form
