// SPDX-License-Identifier: MIT
// Editing the symbol list: adding from Edit4, marking with the mouse, removing the marked
// entries, and what the list then means for the pairs a run writes.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "temp_folder.h"
#include "wide_text.h"
#include "window_test_support.h"

namespace {

using form::TControl;

const std::wstring kDefaultSymbols = L"acdefghiklmnpqrstvwy";

struct TClick {
    wchar_t symbol;
    WPARAM keys;  // MK_CONTROL, MK_SHIFT or 0
};

// Clicks the first entry showing `symbol`, scrolled into view as the user would.
void ClickEntry(TShownForm& shown, wchar_t symbol, WPARAM keys = 0) {
    HWND list = shown.Control(TControl::ListBox1);
    const std::wstring entry(1, symbol);
    const auto row = SendMessageW(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                  reinterpret_cast<LPARAM>(entry.c_str()));
    ASSERT_GE(row, 0) << static_cast<int>(symbol);
    SendMessageW(list, LB_SETTOPINDEX, static_cast<WPARAM>(row), 0);
    RECT item{};
    SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    const LPARAM at = MAKELPARAM((item.left + item.right) / 2, (item.top + item.bottom) / 2);
    SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON | keys, at);
    SendMessageW(list, WM_LBUTTONUP, keys, at);
    PumpMessages(shown.Handle());
}

// Types `text` into the focused field character by character, as the keyboard would.
void TypeInto(TShownForm& shown, HWND field, const std::wstring& text) {
    SetFocus(field);
    for (const wchar_t character : text) {
        PostMessageW(field, WM_CHAR, character, 1);
        PumpMessages(shown.Handle());
    }
}

void TypeSymbol(TShownForm& shown, const std::wstring& symbol) {
    HWND field = shown.Control(TControl::Edit4);
    SetText(field, L"");
    TypeInto(shown, field, symbol);
}

TEST(SymbolsTest, AddsUpToTwenty) {
    TShownForm shown;
    TypeSymbol(shown, L"b");

    shown.Click(TControl::Button5);  // the list is full
    EXPECT_EQ(shown.Entries(), kDefaultSymbols);

    ClickEntry(shown, L'k');
    shown.Click(TControl::Button6);
    shown.Click(TControl::Button5);
    shown.Click(TControl::Button5);
    // The new entry goes last, out of order if need be; the field keeps its text.
    EXPECT_EQ(shown.Entries(), L"acdefghilmnpqrstvwyb");
    EXPECT_EQ(Text(shown.Control(TControl::Edit4)), L"b");
    EXPECT_TRUE(shown.dialogs.messages.empty());
}

TEST(SymbolsTest, AddWithEmptyFieldDoesNothing) {
    TShownForm shown;
    ClickEntry(shown, L'a');
    shown.Click(TControl::Button6);

    shown.Click(TControl::Button5);

    EXPECT_EQ(shown.Entries(), kDefaultSymbols.substr(1));
}

TEST(SymbolsTest, RepeatsAreAccepted) {
    TShownForm shown;
    ClickEntry(shown, L'w');
    ClickEntry(shown, L'y', MK_CONTROL);
    shown.Click(TControl::Button6);
    TypeSymbol(shown, L"a");

    shown.Click(TControl::Button5);
    shown.Click(TControl::Button5);

    EXPECT_EQ(shown.Entries(), L"acdefghiklmnpqrstvaa");
}

struct TTypedCase {
    const char* label;
    std::wstring typed;
    std::wstring kept;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const TTypedCase& c, std::ostream* out) { *out << c.label; }

class SymbolFieldTest : public testing::TestWithParam<TTypedCase> {};

// A symbol is one byte of a chain file, so Edit4 takes one character that has a one-byte
// code in the system's ANSI code page (Windows-1252 here).
TEST_P(SymbolFieldTest, TakesOneCharacterWithAOneByteCode) {
    if (GetACP() != 1252) GTEST_SKIP() << "the cases are written for code page 1252";
    TShownForm shown;
    HWND field = shown.Control(TControl::Edit4);

    TypeInto(shown, field, GetParam().typed);

    EXPECT_EQ(Text(field), GetParam().kept);
}

INSTANTIATE_TEST_SUITE_P(
    Typed, SymbolFieldTest,
    testing::Values(TTypedCase{"OneLetter", L"b", L"b"},
                    TTypedCase{"ASecondCharacter", L"bc", L"b"}, TTypedCase{"ABlank", L" ", L" "},
                    TTypedCase{"LetterOfTheCodePage", L"\u00e9", L"\u00e9"},
                    TTypedCase{"EuroSignOfTheCodePage", L"\u20ac", L"\u20ac"},
                    // No best fit: a with macron would otherwise turn into a plain "a".
                    TTypedCase{"BeyondTheCodePage", L"\u0101", L""},
                    TTypedCase{"CodePageLetterAfterARefusedOne", L"\u0416\u00ff", L"\u00ff"}),
    [](const testing::TestParamInfo<TTypedCase>& test) { return std::string(test.param.label); });

TEST(AnsiSymbolTest, OneByteOfTheCodePageOrNothing) {
    if (GetACP() != 1252) GTEST_SKIP() << "the cases are written for code page 1252";
    EXPECT_EQ(AnsiSymbol(L"a"), 'a');
    EXPECT_EQ(AnsiSymbol(L"\u20ac"), '\x80');
    EXPECT_EQ(AnsiSymbol(L"\u00e9"), '\xE9');
    EXPECT_EQ(AnsiSymbol(L""), std::nullopt);
    EXPECT_EQ(AnsiSymbol(L"ab"), std::nullopt);
    EXPECT_EQ(AnsiSymbol(L"\u0101"), std::nullopt);
    EXPECT_EQ(AnsiSymbol(std::wstring(1, wchar_t(0xD800))), std::nullopt);
    EXPECT_EQ(SymbolText('\x80'), L"\u20ac");
}

struct TRemovalCase {
    const char* label;
    std::vector<TClick> clicks;
    std::wstring remaining;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const TRemovalCase& c, std::ostream* out) { *out << c.label; }

class RemovalTest : public testing::TestWithParam<TRemovalCase> {};

// Every marked entry goes, the others keep their order, and nothing stays marked.
TEST_P(RemovalTest, RemovesTheMarkedEntries) {
    TShownForm shown;
    for (const TClick& click : GetParam().clicks) ClickEntry(shown, click.symbol, click.keys);

    shown.Click(TControl::Button6);

    EXPECT_EQ(shown.Entries(), GetParam().remaining);
    EXPECT_EQ(SendMessageW(shown.Control(TControl::ListBox1), LB_GETSELCOUNT, 0, 0), 0);
    EXPECT_TRUE(shown.dialogs.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Marks, RemovalTest,
    testing::Values(
        TRemovalCase{"NothingMarked", {}, kDefaultSymbols},
        TRemovalCase{"OneEntry", {{L'c', 0}}, L"adefghiklmnpqrstvwy"},
        TRemovalCase{"NeighboursCtrlClick", {{L'c', 0}, {L'd', MK_CONTROL}}, L"aefghiklmnpqrstvwy"},
        TRemovalCase{"ApartCtrlClick", {{L'a', 0}, {L'y', MK_CONTROL}}, L"cdefghiklmnpqrstvw"},
        TRemovalCase{"CtrlClickUnmarks",
                     {{L'c', 0}, {L'd', MK_CONTROL}, {L'c', MK_CONTROL}},
                     L"acefghiklmnpqrstvwy"},
        TRemovalCase{"PlainClickMarksAlone", {{L'c', 0}, {L'd', 0}}, L"acefghiklmnpqrstvwy"},
        TRemovalCase{"RangeShiftClick", {{L'e', 0}, {L'h', MK_SHIFT}}, L"acdiklmnpqrstvwy"},
        TRemovalCase{"All", {{L'a', 0}, {L'y', MK_SHIFT}}, L""}),
    [](const testing::TestParamInfo<TRemovalCase>& test) { return std::string(test.param.label); });

// The run pairs exactly the listed symbols, grouped in list order, including one typed as a
// character of the code page: its code there is the byte searched for in the chains.
TEST(SymbolsTest, ListDecidesThePairsWritten) {
    if (GetACP() != 1252) GTEST_SKIP() << "the cases are written for code page 1252";
    test_support::TempFolder folder;
    folder.Write(L"one.ptn", "abc\x80");
    folder.Write(L"two.ptn",
                 "\x80"
                 "cba");
    TShownForm shown;
    SetText(shown.Control(TControl::Edit1), (folder / L"one.ptn").wstring());
    SetText(shown.Control(TControl::Edit2), (folder / L"two.ptn").wstring());
    SetText(shown.Control(TControl::Edit3), (folder / L"out.cor").wstring());
    const auto runAndRead = [&] {
        shown.Click(TControl::Button4);
        return test_support::ReadBytes(folder / L"out.cor");
    };

    EXPECT_EQ(runAndRead(), "4\r\n4\r\n1,4\r\n3,2\r\n");

    ClickEntry(shown, L'a');
    ClickEntry(shown, L'y', MK_CONTROL);
    shown.Click(TControl::Button6);
    TypeSymbol(shown, L"b");
    shown.Click(TControl::Button5);
    TypeSymbol(shown, L"\u20ac");
    shown.Click(TControl::Button5);
    EXPECT_EQ(runAndRead(), "4\r\n4\r\n3,2\r\n2,3\r\n4,1\r\n");

    ClickEntry(shown, L'c');
    ClickEntry(shown, L'\u20ac', MK_SHIFT);
    shown.Click(TControl::Button6);
    EXPECT_EQ(shown.Entries(), L"");
    EXPECT_EQ(runAndRead(), "4\r\n4\r\n");

    ASSERT_EQ(shown.dialogs.messages.size(), 3u);
    for (const TMessageBoxRequest& message : shown.dialogs.messages) {
        EXPECT_EQ(message.icon, form::TBoxIcon::Information);
    }
}

}  // namespace
