// SPDX-License-Identifier: MIT
// vexaron-plot.exe's window, driven in this process through its control and command IDs:
// opening a file, the status bar's texts, the minimum-run spin control and its filter on the
// worker, Cancel, export, drop, copy, and the refusals shown in an error box.
#include <gtest/gtest.h>
#include <shlobj.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "PlotWindowIds.h"
#include "WicPng.h"
#include "plot/picture/annotation_tracks.h"
#include "plot_test_support.h"
#include "temp_folder.h"
#include "vexaron_version.h"
#include "viewer_texts.h"
#include "wide_text.h"

namespace {

class PlotWindowTest : public testing::Test {
  protected:
    PlotWindowTest() {
        // A 5 x 4 plot: a diagonal run of 3 from (1, 1) and a lone cell at (5, 1).
        good_ = folder_.Write(L"good.cor", CoordinateBytes(5, 4, {"1,1", "2,2", "3,3", "5,1"}));
    }

    test_support::TempFolder folder_;
    std::filesystem::path good_;
    TComSession com_;
};

// A load that never ends on its own: it waits, asking whether to go on, until it is
// cancelled (the window no longer wants it).
dotplot::PlotWork BlockingLoad() {
    dotplot::PlotWork work;
    work.load = [](const dotplot::PlotSource&, const dotplot::LoadProgress& progress) {
        while (progress(0, 0)) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        dotplot::LoadedPlot cancelled;
        cancelled.read.status = dotplot::ReadStatus::Cancelled;
        return cancelled;
    };
    return work;
}

TEST_F(PlotWindowTest, OpensAFileAndNamesItInTitleAndStatusBar) {
    TShownPlotWindow shown;
    EXPECT_EQ(WindowText(shown.Handle()), L"Vexaron Plot");
    EXPECT_EQ(shown.Status(kPlotPart), WideFromUtf8(dotplot::kNoPlotText));

    ASSERT_TRUE(shown.Open(good_));

    EXPECT_TRUE(shown.dialogs.errors.empty());
    EXPECT_EQ(WindowText(shown.Handle()), L"good.cor \u2013 Vexaron Plot");
    EXPECT_EQ(shown.Status(kPlotPart), L"5 \u00d7 4 positions, 4 cells");
    ASSERT_NE(shown.window.Canvas().Plot(), nullptr);
    EXPECT_EQ(shown.window.Canvas().Plot()->cells.CellCount(), 4u);
    EXPECT_FALSE(IsWindowVisible(shown.Control(kProgressBarId)));
    EXPECT_FALSE(IsWindowVisible(shown.Control(kCancelButtonId)));

    shown.Command(kAboutCommand);
    ASSERT_EQ(shown.dialogs.abouts.size(), 1u);
    EXPECT_TRUE(shown.dialogs.abouts[0].starts_with(L"Vexaron Plot " +
                                                    WideFromUtf8(VEXARON_VERSION_STRING)))
        << shown.dialogs.abouts[0];
    EXPECT_NE(shown.dialogs.abouts[0].find(L"License: MIT"), std::wstring::npos);
}

// A chain of length 0, as the conversion writes it for an empty first line: the plot shows
// with its lengths and is painted, and the pointer over it names no cell.
TEST_F(PlotWindowTest, OpensAnEmptyPlot) {
    TShownPlotWindow shown;
    for (const auto& [length1, length2] : {std::pair{0U, 3U}, std::pair{0U, 0U}}) {
        const std::filesystem::path empty =
            folder_.Write(L"empty.cor", CoordinateBytes(length1, length2, {}));
        ASSERT_TRUE(shown.Open(empty));
        EXPECT_TRUE(shown.dialogs.errors.empty());
        ASSERT_NE(shown.window.Canvas().Plot(), nullptr);
        EXPECT_EQ(shown.Status(kPlotPart), std::to_wstring(length1) + L" \u00d7 " +
                                               std::to_wstring(length2) + L" positions, 0 cells");
        UpdateWindow(shown.window.Canvas().Handle());
        shown.PointAtPlotPixel(2, 2);
        EXPECT_EQ(shown.Status(kCellPart), L"");
    }
}

// The status bar names the cell under the pointer; off the plot it says nothing.
TEST_F(PlotWindowTest, StatusBarNamesTheCellUnderThePointer) {
    TShownPlotWindow shown;
    ASSERT_TRUE(shown.Open(good_));
    const RECT area = shown.window.Canvas().PlotArea();
    const int cell = static_cast<int>(1 / shown.window.Canvas().Region().cells_per_pixel);
    ASSERT_GT(cell, 10);

    shown.PointAtPlotPixel(cell / 2, cell / 2);
    const std::wstring first = shown.Status(kCellPart);
    EXPECT_TRUE(first.starts_with(L"p1 = 1, p2 = 1: set")) << first;
    shown.PointAtPlotPixel(cell * 4 + cell / 2, cell * 3 + cell / 2);
    EXPECT_TRUE(shown.Status(kCellPart).starts_with(L"p1 = 5, p2 = 4: not set"))
        << shown.Status(kCellPart);
    SendMessageW(shown.window.Canvas().Handle(), WM_MOUSEMOVE, 0,
                 MAKELPARAM(area.left - 5, area.top - 5));
    shown.Pump();
    EXPECT_EQ(shown.Status(kCellPart), L"");
}

// A new value in the spin control filters on the worker; the view then shows the cells on
// runs of at least that many, and the value 1 shows all again.
TEST_F(PlotWindowTest, SpinControlFiltersTheRuns) {
    TShownPlotWindow shown;
    ASSERT_TRUE(shown.Open(good_));
    HWND field = shown.Control(kMinimumRunEditId);

    std::uint64_t ended = shown.cells_changed;
    SetWindowTextW(field, L"3");
    ASSERT_TRUE(shown.PumpUntil([&] { return shown.cells_changed > ended; }));
    EXPECT_EQ(shown.window.Canvas().MinimumRun(), 3u);
    EXPECT_EQ(shown.window.Canvas().ShownCells()->CellCount(), 3u);
    EXPECT_FALSE(shown.window.IsBusy());

    // The spin's arrow goes up one, through its buddy field: runs of 4 there are none.
    ended = shown.cells_changed;
    SendMessageW(shown.Control(kMinimumRunSpinId), UDM_SETPOS32, 0, 4);
    SetWindowTextW(field, L"4");
    ASSERT_TRUE(shown.PumpUntil([&] { return shown.cells_changed > ended; }));
    EXPECT_EQ(shown.window.Canvas().ShownCells()->CellCount(), 0u);

    SetWindowTextW(field, L"1");
    shown.Pump();
    EXPECT_EQ(shown.window.Canvas().MinimumRun(), 1u);
    EXPECT_EQ(shown.window.Canvas().ShownCells()->CellCount(), 4u);
}

// A plot kept coarsely cannot be filtered: the field says 1 and is off, and the status bar
// says why.
TEST_F(PlotWindowTest, CoarsePlotTurnsTheSpinControlOff) {
    const std::filesystem::path coarse =
        folder_.Write(L"coarse.cor", CoordinateBytes(65537, 65537, {"10001,20001", "10002,20002"}));
    TShownPlotWindow shown;
    shown.window.SetMinimumRun(3);
    ASSERT_TRUE(shown.Open(coarse));
    EXPECT_FALSE(IsWindowEnabled(shown.Control(kMinimumRunEditId)));
    EXPECT_EQ(WindowText(shown.Control(kMinimumRunEditId)), L"1");
    EXPECT_EQ(shown.Status(kCellPart),
              L"Minimum run needs the exact cells; this plot is kept at 2 positions a cell.");
    EXPECT_NE(shown.Status(kPlotPart).find(L"kept at 2 positions a cell"), std::wstring::npos);
}

// While a load runs, the progress bar and Cancel show; Cancel ends it at once, the plot
// shown stays, and the status bar says what was cancelled.
TEST_F(PlotWindowTest, CancelEndsALoadAtOnce) {
    TShownPlotWindow shown(BlockingLoad());
    dotplot::PlotSource files;
    files.coordinate_file = good_;
    shown.window.OpenFiles(files);
    shown.Pump();
    EXPECT_TRUE(shown.window.IsLoading());
    EXPECT_TRUE(IsWindowVisible(shown.Control(kProgressBarId)));
    EXPECT_TRUE(IsWindowVisible(shown.Control(kCancelButtonId)));

    SendMessageW(shown.Control(kCancelButtonId), BM_CLICK, 0, 0);
    shown.Pump();

    EXPECT_FALSE(shown.window.IsBusy());
    EXPECT_EQ(shown.Status(kCellPart), L"Loading good.cor cancelled");
    EXPECT_FALSE(IsWindowVisible(shown.Control(kCancelButtonId)));
    EXPECT_EQ(shown.window.Canvas().Plot(), nullptr);
    EXPECT_TRUE(shown.dialogs.errors.empty());
}

TEST_F(PlotWindowTest, CancelStopsAFilterAndTheFieldShowsThePlotsRunAgain) {
    dotplot::PlotWork work;
    work.filter = [](const dotplot::CellStore&, std::uint32_t,
                     const dotplot::FilterProgress& progress) -> std::optional<dotplot::CellStore> {
        while (progress(0, 1)) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return std::nullopt;
    };
    TShownPlotWindow shown(std::move(work));
    ASSERT_TRUE(shown.Open(good_));
    SetWindowTextW(shown.Control(kMinimumRunEditId), L"2");
    shown.Pump();
    ASSERT_TRUE(shown.window.IsBusy());

    SendMessageW(shown.Control(kCancelButtonId), BM_CLICK, 0, 0);
    shown.Pump();

    EXPECT_FALSE(shown.window.IsBusy());
    EXPECT_EQ(WindowText(shown.Control(kMinimumRunEditId)), L"1");
    EXPECT_EQ(shown.Status(kCellPart), WideFromUtf8(dotplot::kFilteringCancelledText));
    EXPECT_EQ(shown.window.Canvas().MinimumRun(), 1u);
}

// A file the reader refuses is named in an error box owned by the window; the plot shown
// stays.
TEST_F(PlotWindowTest, RefusedFileIsShownInAnErrorBox) {
    const std::filesystem::path bad = folder_.Write(L"bad.cor", "5\r\n4\r\n1,1\r\n2;2\r\n");
    TShownPlotWindow shown;
    ASSERT_TRUE(shown.Open(good_));
    ASSERT_TRUE(shown.Open(bad));
    ASSERT_EQ(shown.dialogs.errors.size(), 1u);
    EXPECT_NE(shown.dialogs.errors[0].find(
                  L"bad.cor, line 4: expected a comma after position 1, found \";\"."),
              std::wstring::npos)
        << shown.dialogs.errors[0];
    EXPECT_EQ(shown.dialogs.owners.back(), shown.Handle());
    EXPECT_EQ(WindowText(shown.Handle()), L"good.cor \u2013 Vexaron Plot");
    EXPECT_EQ(shown.window.Canvas().Plot()->length1, 5u);
}

// File > Export view writes what the view shows: a PNG that decodes to the view's plot
// pixels at the layout's place, or an SVG; a failure to write comes in an error box.
TEST_F(PlotWindowTest, ExportWritesTheViewAndReportsFailures) {
    TShownPlotWindow shown;
    ASSERT_TRUE(shown.Open(good_));
    const std::filesystem::path png = folder_ / L"view.png";
    shown.dialogs.export_files.push_back(png.wstring());
    shown.Command(kExportCommand);
    ASSERT_TRUE(shown.dialogs.errors.empty()) << shown.dialogs.errors.front();
    const std::optional<dotplot::RgbImage> decoded = DecodePng(test_support::ReadBytes(png));
    ASSERT_TRUE(decoded.has_value());
    const dotplot::PlotPicture view = shown.window.Canvas().CurrentPicture();
    const TGdiPictureToolkit toolkit;
    const dotplot::PictureLayout layout =
        dotplot::LayOutPicture(view.content, dotplot::PictureMeasure(toolkit.Measure()));
    ASSERT_EQ(decoded->width, static_cast<std::uint32_t>(layout.width));
    const auto left = static_cast<std::size_t>(layout.plot.x);
    const auto top = static_cast<std::size_t>(layout.plot.y);
    std::size_t differing = 0;
    for (std::size_t y = 0; y < view.content.plot_height; ++y)
        for (std::size_t x = 0; x < view.content.plot_width; ++x)
            differing += decoded->pixels[(top + y) * decoded->width + left + x] !=
                         view.pixels[y * view.content.plot_width + x];
    EXPECT_EQ(differing, 0u);

    const std::filesystem::path svg = folder_ / L"view.svg";
    shown.dialogs.export_files.push_back(svg.wstring());
    shown.Command(kExportCommand);
    EXPECT_NE(test_support::ReadBytes(svg).find("<svg"), std::string::npos);
    // The PDF's page the PNG's size, 0.75 point a pixel.
    const std::filesystem::path pdf = folder_ / L"view.pdf";
    shown.dialogs.export_files.push_back(pdf.wstring());
    shown.Command(kExportCommand);
    const std::string page = "/MediaBox [0 0 " + dotplot::FormatNumber(layout.width * 0.75, 3) +
                             " " + dotplot::FormatNumber(layout.height * 0.75, 3) + "]";
    EXPECT_NE(test_support::ReadBytes(pdf).find(page), std::string::npos);

    // A folder is no picture: refused, and left as it is.
    const std::filesystem::path folder = folder_ / L"folder.png";
    std::filesystem::create_directory(folder);
    shown.dialogs.export_files.push_back(folder.wstring());
    shown.Command(kExportCommand);
    ASSERT_EQ(shown.dialogs.errors.size(), 1u);
    EXPECT_NE(shown.dialogs.errors[0].find(L"folder.png"), std::wstring::npos);
    EXPECT_TRUE(std::filesystem::is_directory(folder));

    // Nor is the plot's own coordinate file under another name: it stays whole.
    const std::string plot_bytes = test_support::ReadBytes(good_);
    const std::filesystem::path same = folder_ / L"same.png";
    std::filesystem::create_hard_link(good_, same);
    shown.dialogs.export_files.push_back(same.wstring());
    shown.Command(kExportCommand);
    ASSERT_EQ(shown.dialogs.errors.size(), 2u);
    EXPECT_NE(shown.dialogs.errors[1].find(L"it is the same file as the input"),
              std::wstring::npos);
    EXPECT_EQ(test_support::ReadBytes(good_), plot_bytes);
}

// Files dropped from Explorer: one is a coordinate file, two are sequence files compared.
TEST_F(PlotWindowTest, DroppedFilesOpen) {
    const std::filesystem::path fasta = folder_.Write(L"one.fa", ">ONE first\nMKV\r\nLA\n");
    const std::filesystem::path chain = folder_.Write(L"two.ptn", "mkAv\r\n");
    TShownPlotWindow shown;
    const auto drop = [&](const std::vector<std::filesystem::path>& files) {
        std::wstring names;
        for (const std::filesystem::path& file : files) names += file.wstring() + L'\0';
        names += L'\0';
        HGLOBAL memory = GlobalAlloc(GHND, sizeof(DROPFILES) + names.size() * sizeof(wchar_t));
        auto* header = static_cast<DROPFILES*>(GlobalLock(memory));
        header->pFiles = sizeof(DROPFILES);
        header->fWide = TRUE;
        std::memcpy(header + 1, names.data(), names.size() * sizeof(wchar_t));
        GlobalUnlock(memory);
        const std::uint64_t ended = shown.loads_ended;
        // The window takes the drop and frees it.
        SendMessageW(shown.Handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(memory), 0);
        return shown.PumpUntil([&] { return shown.loads_ended > ended; });
    };

    ASSERT_TRUE(drop({fasta, chain}));
    EXPECT_EQ(WindowText(shown.Handle()), L"ONE vs two.ptn \u2013 Vexaron Plot");
    EXPECT_EQ(shown.window.Canvas().Plot()->length1, 5u);
    ASSERT_TRUE(drop({good_}));
    EXPECT_EQ(WindowText(shown.Handle()), L"good.cor \u2013 Vexaron Plot");
}

// Copy cell takes the cell under the pointer, "p1,p2"; without one the status bar says how.
// Copy picture hands over the whole view, drawn.
TEST_F(PlotWindowTest, CopiesTheCellAndThePicture) {
    TShownPlotWindow shown;
    ASSERT_TRUE(shown.Open(good_));
    SendMessageW(shown.window.Canvas().Handle(), WM_MOUSELEAVE, 0, 0);
    shown.Command(kCopyCellCommand);
    EXPECT_TRUE(shown.dialogs.copied_texts.empty());
    EXPECT_EQ(shown.Status(kCellPart), WideFromUtf8(dotplot::kPointAtACellText));

    const int cell = static_cast<int>(1 / shown.window.Canvas().Region().cells_per_pixel);
    shown.PointAtPlotPixel(cell + cell / 2, cell / 2);
    shown.Command(kCopyCellCommand);
    ASSERT_EQ(shown.dialogs.copied_texts.size(), 1u);
    EXPECT_EQ(shown.dialogs.copied_texts[0], L"2,1");

    shown.Command(kCopyPictureCommand);
    ASSERT_EQ(shown.dialogs.copied_pictures.size(), 1u);
    const RECT area = shown.window.Canvas().PlotArea();
    EXPECT_GT(shown.dialogs.copied_pictures[0].width,
              static_cast<std::uint32_t>(area.right - area.left));
}

// The view's commands: zoom in and out around the middle, Fit, Go to.
TEST_F(PlotWindowTest, ZoomFitAndGoToMoveTheView) {
    // Large enough to be fitted at under a pixel a cell, so there is room to zoom in.
    const std::filesystem::path large =
        folder_.Write(L"large.cor", CoordinateBytes(3000, 2000, {"1,1", "1500,1000", "3000,2000"}));
    TShownPlotWindow shown;
    ASSERT_TRUE(shown.Open(large));
    const dotplot::ViewRegion fitted = shown.window.Canvas().Region();
    shown.Command(kZoomInCommand);
    EXPECT_LT(shown.window.Canvas().Region().cells_per_pixel, fitted.cells_per_pixel);
    shown.Command(kFitCommand);
    EXPECT_EQ(shown.window.Canvas().Region(), fitted);

    // The wheel zooms around the pointer: the cell under it stays.
    const RECT area = shown.window.Canvas().PlotArea();
    POINT at{area.left + 30, area.top + 30};
    const auto before = shown.window.Canvas().CellAt(at);
    ClientToScreen(shown.window.Canvas().Handle(), &at);
    SendMessageW(shown.window.Canvas().Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA),
                 MAKELPARAM(at.x, at.y));
    ScreenToClient(shown.window.Canvas().Handle(), &at);
    EXPECT_LT(shown.window.Canvas().Region().cells_per_pixel, fitted.cells_per_pixel);
    const auto after = shown.window.Canvas().CellAt(at);
    ASSERT_TRUE(before && after);
    EXPECT_EQ(before->x, after->x);
    EXPECT_EQ(before->y, after->y);

    // Go to centres on the position at a readable zoom.
    shown.Command(kFitCommand);
    shown.dialogs.go_to = dotplot::GoToTarget{1500, 1000};
    shown.Command(kGoToCommand);
    EXPECT_FALSE(shown.window.Canvas().IsFitted());
    const RECT middle_area = shown.window.Canvas().PlotArea();
    const auto middle = shown.window.Canvas().CellAt(
        {(middle_area.left + middle_area.right) / 2, (middle_area.top + middle_area.bottom) / 2});
    ASSERT_TRUE(middle.has_value());
    EXPECT_EQ(middle->x, 1499u);
    EXPECT_EQ(middle->y, 999u);
}

}  // namespace

namespace {

std::wstring MenuText(HMENU menu, int position) {
    wchar_t text[256] = {};
    GetMenuStringW(menu, static_cast<UINT>(position), text, 256, MF_BYPOSITION);
    return text;
}

// File > Open recent lists the coordinate files opened, the latest first, and reopens them.
TEST_F(PlotWindowTest, OpenRecentReopensTheFilesOpened) {
    const std::filesystem::path other = folder_.Write(L"other.cor", CoordinateBytes(3, 3, {"1,1"}));
    TShownPlotWindow shown;
    ASSERT_TRUE(shown.Open(good_));
    ASSERT_TRUE(shown.Open(other));
    HMENU recent = GetSubMenu(GetSubMenu(GetMenu(shown.Handle()), 0), 2);
    ASSERT_NE(recent, nullptr);
    EXPECT_EQ(MenuText(recent, 0), L"&1 other.cor");
    EXPECT_EQ(MenuText(recent, 1), L"&2 good.cor");
    EXPECT_EQ(shown.window.RecentFiles().front(), other);

    const std::uint64_t ended = shown.loads_ended;
    shown.Command(kRecentFileCommand + 1);
    ASSERT_TRUE(shown.PumpUntil([&] { return shown.loads_ended > ended; }));
    EXPECT_EQ(WindowText(shown.Handle()), L"good.cor \u2013 Vexaron Plot");
    EXPECT_EQ(MenuText(recent, 0), L"&1 good.cor");
}

}  // namespace

namespace {

// Two sequence files compared, or attached to a coordinate file, name the axes and the
// title after the proteins; the legend goes and comes with its menu item.
TEST_F(PlotWindowTest, SequencesNameTheAxesAndTheLegendToggles) {
    const std::filesystem::path fasta = folder_.Write(L"one.fa", ">ONE first\nMKV\r\nLA\n");
    const std::filesystem::path chain = folder_.Write(L"two.ptn", "mkAv\r\n");
    const std::filesystem::path pair =
        folder_.Write(L"pair.cor", CoordinateBytes(5, 4, {"5,3", "2,2", "1,1", "3,4"}));
    TShownPlotWindow shown;
    ASSERT_TRUE(shown.Open(pair));
    shown.dialogs.sequence_files.emplace_back(std::pair{chain.wstring(), fasta.wstring()});
    shown.Command(kAttachCommand);
    // The wrong way round: chain 1 has 5 positions, two.ptn 4 residues.
    ASSERT_EQ(shown.dialogs.errors.size(), 1u);
    EXPECT_NE(shown.dialogs.errors[0].find(L"the files do not belong together"),
              std::wstring::npos);
    EXPECT_EQ(WindowText(shown.Handle()), L"pair.cor \u2013 Vexaron Plot");
    // Of the right lengths, but not the residues its cells pair.
    const std::filesystem::path wrong = folder_.Write(L"wrong.ptn", "mkvv\r\n");
    shown.dialogs.sequence_files.emplace_back(std::pair{fasta.wstring(), wrong.wstring()});
    shown.Command(kAttachCommand);
    ASSERT_EQ(shown.dialogs.errors.size(), 2u);
    EXPECT_NE(
        shown.dialogs.errors[1].find(L": its cell p1 = 5, p2 = 3 is set, but pairs A with v."),
        std::wstring::npos)
        << shown.dialogs.errors[1];
    EXPECT_EQ(WindowText(shown.Handle()), L"pair.cor \u2013 Vexaron Plot");

    shown.dialogs.sequence_files.emplace_back(std::pair{fasta.wstring(), chain.wstring()});
    shown.Command(kAttachCommand);
    EXPECT_EQ(shown.dialogs.errors.size(), 2u);
    EXPECT_EQ(WindowText(shown.Handle()), L"ONE vs two.ptn \u2013 Vexaron Plot");
    ASSERT_TRUE(shown.window.Canvas().Sequence1().has_value());
    EXPECT_EQ(shown.window.Canvas().Sequence1()->residues, "MKVLA");
    // The status bar gives the residues at the cell.
    const int cell = static_cast<int>(1 / shown.window.Canvas().Region().cells_per_pixel);
    shown.PointAtPlotPixel(cell / 2, cell / 2);
    EXPECT_TRUE(shown.Status(kCellPart).starts_with(L"p1 = 1 M, p2 = 1 m: set"))
        << shown.Status(kCellPart);

    HMENU view = GetSubMenu(GetMenu(shown.Handle()), 2);
    const bool legend = shown.window.Canvas().LegendShown();
    const RECT before = shown.window.Canvas().PlotArea();
    shown.Command(kLegendCommand);
    EXPECT_NE(shown.window.Canvas().LegendShown(), legend);
    EXPECT_EQ((GetMenuState(view, kLegendCommand, MF_BYCOMMAND) & MF_CHECKED) != 0, !legend);
    const RECT after = shown.window.Canvas().PlotArea();
    EXPECT_NE(before.bottom - before.top, after.bottom - after.top);
    shown.Command(kLegendCommand);
    EXPECT_EQ(shown.window.Canvas().LegendShown(), legend);

    // Compare sequence files opens them directly.
    shown.dialogs.sequence_files.emplace_back(std::pair{chain.wstring(), fasta.wstring()});
    const std::uint64_t ended = shown.loads_ended;
    shown.Command(kCompareCommand);
    ASSERT_TRUE(shown.PumpUntil([&] { return shown.loads_ended > ended; }));
    EXPECT_EQ(WindowText(shown.Handle()), L"two.ptn vs ONE \u2013 Vexaron Plot");
}

// A sequence file of several records asks for the record in the list, which names each with
// its length and description; the one chosen is compared, and cancelling opens nothing.
TEST_F(PlotWindowTest, ComparesTheRecordChosenInTheList) {
    const std::filesystem::path fasta = folder_.Write(L"pair.fa", ">ONE b\nVHLTPE\n>TWO x\nKKW\n");
    const std::filesystem::path chain = folder_.Write(L"one.ptn", "MKV\r\n");
    TShownPlotWindow shown;
    shown.dialogs.sequence_files.emplace_back(std::pair{fasta.wstring(), chain.wstring()});
    shown.Command(kCompareCommand);
    ASSERT_EQ(shown.dialogs.record_titles,
              std::vector<std::wstring>{L"Choose the record of pair.fa"});
    ASSERT_EQ(shown.dialogs.last_record_rows.size(), 2u);
    EXPECT_EQ(shown.dialogs.last_record_rows[0].length, 6u);
    EXPECT_EQ(shown.dialogs.last_record_rows[0].description, "b");
    EXPECT_EQ(shown.dialogs.last_record_rows[1].name, "TWO");
    EXPECT_FALSE(shown.window.IsLoading());
    EXPECT_EQ(shown.window.Canvas().Plot(), nullptr);

    shown.dialogs.sequence_files.emplace_back(std::pair{fasta.wstring(), fasta.wstring()});
    shown.dialogs.record_answers = {2, 1};
    const std::uint64_t ended = shown.loads_ended;
    shown.Command(kCompareCommand);
    ASSERT_TRUE(shown.PumpUntil([&] { return shown.loads_ended > ended; }));
    EXPECT_EQ(shown.dialogs.record_titles.size(), 3u);  // both files of several records
    EXPECT_EQ(WindowText(shown.Handle()), L"TWO vs ONE \u2013 Vexaron Plot");
    ASSERT_NE(shown.window.Canvas().Plot(), nullptr);
    EXPECT_EQ(shown.window.Canvas().Plot()->length1, 3u);
}

// A GFF3 file added by File > Add annotations... to a sequence file opened alone shows its
// features in tracks along both axes; the pointer over a bar names the feature; View >
// Annotations takes the tracks away and brings them back.
TEST_F(PlotWindowTest, AnnotationsAreAddedNamedAndSwitched) {
    const std::filesystem::path fasta =
        folder_.Write(L"p.fa", ">P1\nMKVLAACDEFGHIKLMNPQRSTVWYMKVLAACDEFGHIKLMNPQR\n");
    const std::filesystem::path gff =
        folder_.Write(L"p.gff3", "P1\t.\tdomain\t11\t20\t.\t+\t.\tName=Kinase%20A\n");
    TShownPlotWindow shown;
    ASSERT_TRUE(shown.Open(fasta));
    const RECT bare = shown.window.Canvas().PlotArea();
    // Not GFF3: refused with its line, nothing added.
    shown.dialogs.annotation_files.emplace_back(fasta.wstring());
    shown.Command(kAddAnnotationsCommand);
    ASSERT_EQ(shown.dialogs.errors.size(), 1u);
    EXPECT_NE(shown.dialogs.errors[0].find(L": line 1: it has 1 column"), std::wstring::npos)
        << shown.dialogs.errors[0];

    shown.dialogs.annotation_files.emplace_back(gff.wstring());
    shown.Command(kAddAnnotationsCommand);
    EXPECT_EQ(shown.dialogs.errors.size(), 1u);
    const RECT area = shown.window.Canvas().PlotArea();
    EXPECT_LT(area.right - area.left, bare.right - bare.left);
    // The middle of positions 11 to 20 in the first lane under the plot.
    const dotplot::ViewRegion& region = shown.window.Canvas().Region();
    const int x = area.left + static_cast<int>((15 - region.left) / region.cells_per_pixel);
    const int y = area.bottom + 1 + static_cast<int>(dotplot::kTrackGap) + 5;
    SendMessageW(shown.window.Canvas().Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
    shown.Pump();
    EXPECT_EQ(shown.Status(kCellPart), L"domain Kinase A: 11\u201320");

    HMENU view = GetSubMenu(GetMenu(shown.Handle()), 2);
    EXPECT_NE(GetMenuState(view, kAnnotationsCommand, MF_BYCOMMAND) & MF_CHECKED, 0u);
    shown.Command(kAnnotationsCommand);
    EXPECT_FALSE(shown.window.Canvas().AnnotationsShown());
    EXPECT_EQ(GetMenuState(view, kAnnotationsCommand, MF_BYCOMMAND) & MF_CHECKED, 0u);
    const RECT hidden = shown.window.Canvas().PlotArea();
    EXPECT_EQ(hidden.right - hidden.left, bare.right - bare.left);
    shown.Command(kAnnotationsCommand);  // on again, as the next window starts
    EXPECT_TRUE(shown.window.Canvas().AnnotationsShown());
}

// Closing the window while a load waits on a file that never ends takes no time: the
// worker is let go, not waited for.
TEST_F(PlotWindowTest, ClosingNeverWaitsForAWorker) {
    const auto started = std::chrono::steady_clock::now();
    {
        TShownPlotWindow shown(BlockingLoad());
        dotplot::PlotSource files;
        files.coordinate_file = good_;
        shown.window.OpenFiles(files);
        shown.Pump();
        ASSERT_TRUE(shown.window.IsLoading());
        SendMessageW(shown.Handle(), WM_CLOSE, 0, 0);
        EXPECT_EQ(shown.Handle(), nullptr);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
}

}  // namespace

namespace {

// The menus' keys reach the plot while it has the focus; while the minimum-run field has
// it, the keys it needs for typing and copying stay with the field.
TEST_F(PlotWindowTest, KeysGoToThePlotButLeaveTheFieldItsOwn) {
    const std::filesystem::path large =
        folder_.Write(L"large.cor", CoordinateBytes(3000, 2000, {"1,1", "3000,2000"}));
    TShownPlotWindow shown;
    ASSERT_TRUE(shown.Open(large));
    const auto key = [&](HWND target, WPARAM virtual_key) {
        SetFocus(target);
        MSG message{target, WM_KEYDOWN, virtual_key, 1, 0, {}};
        return shown.window.TranslateKeys(message);
    };
    HWND canvas = shown.window.Canvas().Handle();
    HWND field = shown.Control(kMinimumRunEditId);

    shown.Command(kZoomInCommand);
    ASSERT_FALSE(shown.window.Canvas().IsFitted());
    EXPECT_FALSE(key(field, 'F'));
    EXPECT_FALSE(key(field, VK_HOME));
    EXPECT_FALSE(shown.window.Canvas().IsFitted());
    EXPECT_TRUE(key(canvas, 'F'));
    EXPECT_TRUE(shown.window.Canvas().IsFitted());
    EXPECT_TRUE(key(canvas, VK_ADD));
    EXPECT_FALSE(shown.window.Canvas().IsFitted());
    EXPECT_TRUE(key(canvas, VK_HOME));
    EXPECT_TRUE(shown.window.Canvas().IsFitted());
}

// Moved to a screen of 150 %, the window lays itself out anew: the strip's controls and the
// picture's text grow with the screen, and the plot stays fitted.
TEST_F(PlotWindowTest, ScalesWithTheScreensDensity) {
    TShownPlotWindow shown;
    ASSERT_TRUE(shown.Open(good_));
    RECT fit_before{};
    GetWindowRect(shown.Control(kFitButtonId), &fit_before);
    const RECT area_before = shown.window.Canvas().PlotArea();
    RECT frame{};
    GetWindowRect(shown.Handle(), &frame);
    SendMessageW(shown.Handle(), WM_DPICHANGED, MAKEWPARAM(144, 144),
                 reinterpret_cast<LPARAM>(&frame));
    shown.Pump();
    RECT fit_after{};
    GetWindowRect(shown.Control(kFitButtonId), &fit_after);
    EXPECT_GT(fit_after.right - fit_after.left, fit_before.right - fit_before.left);
    EXPECT_GT(fit_after.bottom - fit_after.top, fit_before.bottom - fit_before.top);
    // Larger text takes larger margins around the plot.
    const RECT area_after = shown.window.Canvas().PlotArea();
    EXPECT_GT(area_after.left, area_before.left);
    EXPECT_GT(area_after.top, area_before.top);
    EXPECT_TRUE(shown.window.Canvas().IsFitted());
}

// The clipboard's bitmap: a 32-bit device-independent bitmap, its bottom row first, each
// pixel the picture's blue, green and red.
TEST(PictureAsDibTest, BottomUpPixels) {
    dotplot::RgbImage picture;
    picture.width = 2;
    picture.height = 2;
    picture.pixels = {dotplot::Rgb::Grey(0), dotplot::Rgb::Grey(50), dotplot::kReverseStrandColour,
                      dotplot::Rgb::Grey(255)};
    const std::string dib = PictureAsDib(picture);
    BITMAPINFOHEADER header{};
    ASSERT_EQ(dib.size(), sizeof header + 16);
    std::memcpy(&header, dib.data(), sizeof header);
    EXPECT_EQ(header.biWidth, 2);
    EXPECT_EQ(header.biHeight, 2);
    EXPECT_EQ(header.biBitCount, 32);
    EXPECT_EQ(header.biCompression, static_cast<DWORD>(BI_RGB));
    const auto pixel = [&](std::size_t index) {
        const auto byte = [&](std::size_t channel) {
            return static_cast<std::uint8_t>(dib[sizeof header + index * 4 + channel]);
        };
        return dotplot::Rgb{byte(2), byte(1), byte(0)};
    };
    EXPECT_EQ(pixel(0), dotplot::kReverseStrandColour);  // the bottom row first
    EXPECT_EQ(pixel(1), dotplot::Rgb::Grey(255));
    EXPECT_EQ(pixel(2), dotplot::Rgb::Grey(0));
    EXPECT_EQ(pixel(3), dotplot::Rgb::Grey(50));
}

}  // namespace
