// SPDX-License-Identifier: MIT
// vexaron-plot.exe's command line, run as a process: the exit codes, silence on success, the
// message on the standard error and no picture on failure, and the pictures it writes: the
// PNG decoded back through WIC holds, pixel for pixel, the raster the plot library computes
// for the whole plot, within the layout the GDI measure gives.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "PictureGdi.h"
#include "WicPng.h"
#include "picture_export.h"
#include "plot_source.h"
#include "plot_test_support.h"
#include "run_filter.h"
#include "temp_folder.h"
#include "vexaron_version.h"

namespace {

// Fixture for running the built program: it writes the coordinate files the tests pass on the
// command line and keeps them in one temporary folder, with a COM session alive for the fixture's
// life.
class CommandLineTest : public testing::Test {
  protected:
    CommandLineTest() {
        // A 5 x 4 plot: a diagonal run of 3 from (1, 1) and a lone cell at (5, 1).
        good_ = folder_.Write(L"good.cor", CoordinateBytes(5, 4, {"1,1", "2,2", "3,3", "5,1"}));
        bad_ = folder_.Write(L"bad.cor", "5\r\n4\r\n1,1\r\n2;2\r\n");
        // Too large to keep exactly: two positions a cell.
        coarse_ = folder_.Write(L"coarse.cor",
                                CoordinateBytes(65537, 65537, {"10001,20001", "10002,20002"}));
        // A chain of length 0, as the conversion writes it for an empty first line.
        empty_ = folder_.Write(L"empty.cor", CoordinateBytes(0, 3, {}));
    }

    // The picture the program must have drawn: the library's raster of the whole plot and
    // its layout in the export's GDI measure.
    struct TExpected {
        dotplot::PlotPicture picture;
        dotplot::PictureLayout layout;
    };
    // Rebuilds, in process, what the program should have exported: load the plot, keep the runs of
    // at least `minimum_run`, size the export for `size`, fit the whole plot into those pixels,
    // draw the picture with the sequences' names, then lay it out with the same GDI text measure
    // the export uses.
    static TExpected Expected(const dotplot::PlotSource& source, std::uint32_t size,
                              std::uint32_t minimum_run) {
        const dotplot::LoadedPlot loaded = dotplot::LoadPlot(source);
        const dotplot::DotPlot& plot = loaded.read.plot;
        // The raster is drawn from the filtered cells, so the 300 / min-run 3 case checks the
        // filtered picture, not the raw one.
        const dotplot::CellStore shown = dotplot::FilterRuns(plot.cells, minimum_run);
        const dotplot::PixelSize pixels = dotplot::ExportPlotSize(plot, size);
        // The region covers every cell of the plot, so the expected raster is the whole plot and
        // not a zoomed part.
        const dotplot::ViewRegion region = dotplot::FitRegion(
            plot.cells.width(), plot.cells.height(), pixels.width, pixels.height);
        TExpected expected;
        dotplot::PictureContent named = dotplot::NamedContent(loaded.sequence1, loaded.sequence2);
        // The minimum run is part of the picture's content, so any text it adds in the picture
        // comes out the same as in the program's output.
        named.minimum_run = minimum_run;
        expected.picture = dotplot::MakePlotPicture(plot, shown, region, pixels.width,
                                                    pixels.height, std::move(named));
        // The layout depends on how wide the text measures, so it must be measured with the
        // export's own GDI toolkit; another measure could move the plot and break the pixel
        // offsets below.
        const TGdiPictureToolkit toolkit;
        expected.layout = dotplot::LayOutPicture(expected.picture.content,
                                                 dotplot::PictureMeasure(toolkit.Measure()));
        return expected;
    }

    // Declared before the paths, so the folder exists before the constructor body writes into it.
    test_support::TempFolder folder_;
    std::filesystem::path good_;
    std::filesystem::path bad_;
    std::filesystem::path coarse_;
    std::filesystem::path empty_;
    // Held for the fixture's life because DecodePng reads the PNG through WIC, which runs on COM.
    TComSession com_;
};

TEST_F(CommandLineTest, PngHoldsTheLibrarysRasterPixelForPixel) {
    struct TCase {
        std::uint32_t size;
        std::uint32_t minimum_run;
    };
    // Three sizes: a large one, a middling one with filtering, and 7, barely above the plot's 5 x
    // 4 cells.
    for (const TCase& c : {TCase{1000, 1}, TCase{300, 3}, TCase{7, 1}}) {
        SCOPED_TRACE(testing::Message() << "--size " << c.size << " --min-run " << c.minimum_run);
        const std::filesystem::path output = folder_ / L"plot.png";
        // Removed first, so a picture left by the previous case cannot pass for this one.
        std::filesystem::remove(output);
        // "--size N" is given as two arguments and "--min-run=N" as one, so both spellings of an
        // option are covered.
        const TProgramRun run = RunPlotProgram({good_.wstring(), L"-o", output.wstring(), L"--size",
                                                std::to_wstring(c.size),
                                                L"--min-run=" + std::to_wstring(c.minimum_run)});
        EXPECT_EQ(run.exit_code, 0u);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "");

        // ASSERT and not EXPECT, because everything after this reads the decoded pixels.
        const std::optional<dotplot::RgbImage> png = DecodePng(test_support::ReadBytes(output));
        ASSERT_TRUE(png.has_value());
        dotplot::PlotSource source;
        source.coordinate_file = good_;
        const TExpected expected = Expected(source, c.size, c.minimum_run);
        // The whole picture, margins and text included, must be exactly the layout's size.
        ASSERT_EQ(png->width, static_cast<std::uint32_t>(expected.layout.width));
        ASSERT_EQ(png->height, static_cast<std::uint32_t>(expected.layout.height));
        // The plot's top-left corner inside the picture; only the plot rectangle is compared pixel
        // for pixel, since text rendering outside it is not part of the library's raster.
        const auto left = static_cast<std::uint32_t>(expected.layout.plot.x);
        const auto top = static_cast<std::uint32_t>(expected.layout.plot.y);
        const std::uint32_t width = expected.picture.content.plot_width;
        const std::uint32_t height = expected.picture.content.plot_height;
        // Counts the mismatches instead of asserting each pixel, so a wrong picture gives one
        // failure and not thousands.
        std::size_t differing = 0;
        for (std::uint32_t y = 0; y < height; ++y)
            for (std::uint32_t x = 0; x < width; ++x)
                differing += png->At(left + x, top + y) !=
                             expected.picture.pixels[std::size_t{y} * width + x];
        EXPECT_EQ(differing, 0u);
        // The frame around the plot is black; the picture's corner white.
        EXPECT_EQ(png->At(left + width / 2, top - 1), dotplot::Rgb::Grey(0));
        EXPECT_EQ(png->pixels[0], dotplot::Rgb::Grey(255));
    }
}

// The residues are counted across both line ends, so the FASTA record ">ONE first" labels its axis
// "ONE (5)" (MKV plus LA), and the headerless chain is named by its file, "two.ptn (4)".
TEST_F(CommandLineTest, SvgEmbedsThePlotAndNamesTheAxes) {
    const std::filesystem::path fasta = folder_.Write(L"one.fa", ">ONE first\nMKV\r\nLA\n");
    const std::filesystem::path chain = folder_.Write(L"two.ptn", "mkAv\r\n");
    const std::filesystem::path output = folder_ / L"named.svg";
    const TProgramRun run =
        RunPlotProgram({fasta.wstring(), chain.wstring(), L"-o", output.wstring()});
    EXPECT_EQ(run.exit_code, 0u);
    EXPECT_EQ(run.err, "");
    const std::string svg = test_support::ReadBytes(output);
    EXPECT_NE(svg.find("<svg"), std::string::npos);
    EXPECT_NE(svg.find(">ONE (5)</text>"), std::string::npos);
    EXPECT_NE(svg.find(">two.ptn (4)</text>"), std::string::npos);
    // The plot itself is embedded as a base64 PNG inside the SVG.
    EXPECT_NE(svg.find("data:image/png;base64,"), std::string::npos);
}

// One command line with its expected outcome.
struct TFailureCase {
    const char* label;
    std::vector<std::wstring> arguments;  // GOOD, BAD, COARSE, EMPTY, OUT stand for files
    DWORD exit_code;
    std::string err;  // a part of what stderr says after "vexaron-plot: "; empty: silent
    std::string out;  // what stdout starts with
};

// Lets gtest print a case by its label in failure messages instead of dumping its bytes.
void PrintTo(const TFailureCase& c, std::ostream* out) { *out << c.label; }

class ExitCodeTest : public CommandLineTest, public testing::WithParamInterface<TFailureCase> {};

TEST_P(ExitCodeTest, ExitsAsOnLinuxAndWritesNoPictureOnFailure) {
    const TFailureCase& c = GetParam();
    // Each case gets its own output stem, "out-" plus the label; the extension comes from the
    // argument, so "OUT.png" in case "png" becomes out-png.png.
    const std::filesystem::path output = folder_ / (std::string("out-") + c.label);
    std::vector<std::wstring> arguments;
    std::filesystem::path written;
    // Taken by value, so the substitutions change the copy and never the case's own list.
    for (std::wstring argument : c.arguments) {
        if (argument == L"GOOD") argument = good_.wstring();
        if (argument == L"BAD") argument = bad_.wstring();
        if (argument == L"COARSE") argument = coarse_.wstring();
        if (argument == L"EMPTY") argument = empty_.wstring();
        // A name in the folder that is never written, for the "cannot be opened" case.
        if (argument == L"NONE") argument = (folder_ / L"none.cor").wstring();
        // Only the "OUT" prefix is replaced and the rest kept, so the case chooses the extension;
        // the path is remembered to check whether a picture appeared.
        if (argument.starts_with(L"OUT")) {
            argument = output.wstring() + argument.substr(3);
            written = argument;
        }
        arguments.push_back(argument);
    }
    const TProgramRun run = RunPlotProgram(arguments);
    EXPECT_EQ(run.exit_code, c.exit_code);
    // An empty expected prefix matches any output.
    EXPECT_TRUE(run.out.starts_with(c.out)) << run.out;
    if (c.err.empty()) {
        EXPECT_EQ(run.err, "");
    } else {
        EXPECT_TRUE(run.err.starts_with("vexaron-plot: ")) << run.err;
        EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
    }
    // A picture must exist exactly when the run succeeded; cases with no OUT argument, such as
    // "noOutputName", skip the check.
    if (!written.empty()) {
        EXPECT_EQ(std::filesystem::exists(written), c.exit_code == 0);
    }
}

// The version line ends in CR LF like every line the program writes.
const std::string kVersionLine = "vexaron-plot " VEXARON_VERSION_STRING "\r\n";

// Exit code 0 is success, 1 a file or plot that cannot be used, 2 a wrong command line.
// "fileAfterDashes" gives 1 because after "--" the text "--colour" is taken as a file name, not an
// option. The labels name the generated tests, so each must be unique and a valid test name.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExitCodeTest,
    testing::Values(
        TFailureCase{"png", {L"GOOD", L"-o", L"OUT.png"}, 0, "", ""},
        TFailureCase{"svg", {L"GOOD", L"-o", L"OUT.SVG", L"--min-run", L"2"}, 0, "", ""},
        TFailureCase{"emptyPlotPng", {L"EMPTY", L"-o", L"OUT.png"}, 0, "", ""},
        TFailureCase{"emptyPlotSvg", {L"EMPTY", L"-o", L"OUT.svg"}, 0, "", ""},
        TFailureCase{"refused", {L"BAD", L"-o", L"OUT.png"}, 1, "bad.cor, line 4", ""},
        TFailureCase{"missing", {L"NONE", L"-o", L"OUT.png"}, 1, "none.cor: cannot be opened", ""},
        TFailureCase{"otherPicture",
                     {L"GOOD", L"-o", L"OUT.jpg"},
                     2,
                     "the picture's name must end in .png, .svg or .pdf",
                     ""},
        TFailureCase{"noOutputName", {L"GOOD", L"-o"}, 2, "-o needs the name", ""},
        TFailureCase{"sizeZero",
                     {L"GOOD", L"-o", L"OUT.png", L"--size", L"0"},
                     2,
                     "--size needs a number of pixels",
                     ""},
        TFailureCase{"coarseRun",
                     {L"COARSE", L"-o", L"OUT.png", L"--min-run", L"2"},
                     1,
                     "Minimum run needs the exact cells",
                     ""},
        TFailureCase{"unknownOption", {L"--colour"}, 2, "unknown option --colour", ""},
        TFailureCase{"fileAfterDashes",
                     {L"-o", L"OUT.png", L"--", L"--colour"},
                     1,
                     "--colour: cannot be opened",
                     ""},
        TFailureCase{"help", {L"--help"}, 0, "", "Usage: vexaron-plot"},
        TFailureCase{"version", {L"-v"}, 0, "", kVersionLine}),
    [](const testing::TestParamInfo<TFailureCase>& test) { return std::string(test.param.label); });

// The failures name what is wrong, in the plot library's words.
TEST_F(CommandLineTest, FailuresNameTheFileAndTheCause) {
    // The message must carry the file, the line and the exact cause, with the offending character
    // quoted.
    const TProgramRun refused =
        RunPlotProgram({bad_.wstring(), L"-o", (folder_ / L"x.png").wstring()});
    EXPECT_NE(refused.err.find("bad.cor, line 4: expected a comma after position 1, found \";\"."),
              std::string::npos)
        << refused.err;
    const TProgramRun coarse = RunPlotProgram(
        {coarse_.wstring(), L"--min-run", L"2", L"-o", (folder_ / L"x.png").wstring()});
    // Compared whole, prefix and CR LF included, so the exact wording of the coarse-plot refusal
    // is fixed.
    EXPECT_EQ(coarse.err,
              "vexaron-plot: Minimum run needs the exact cells; this plot is kept at 2 positions "
              "a cell.\r\n");
    // A picture's name with characters of any script is written as it stands.
    const std::filesystem::path wide = folder_ / L"Bild-\u00e4\u0416\u4e2d.png";
    EXPECT_EQ(RunPlotProgram({good_.wstring(), L"-o", wide.wstring()}).exit_code, 0u);
    EXPECT_TRUE(std::filesystem::exists(wide));
}

// Redirected, every line ends as Windows text files end them, in CR LF, as
// vexaron-convert.exe ends its lines too.
TEST_F(CommandLineTest, RedirectedLinesEndInCrLf) {
    // Three runs: a plot that is refused, an unknown option, and help on standard output.
    for (const std::vector<std::wstring>& arguments : std::vector<std::vector<std::wstring>>{
             {bad_.wstring(), L"-o", (folder_ / L"x.png").wstring()}, {L"--colour"}, {L"--help"}}) {
        const TProgramRun run = RunPlotProgram(arguments);
        // Whichever stream carries the text; help writes to standard output, the failures to
        // standard error.
        const std::string& text = run.out.empty() ? run.err : run.out;
        ASSERT_TRUE(text.ends_with("\r\n")) << text;
        // Every LF in the text must be preceded by a CR, not just the last one.
        for (std::size_t at = text.find('\n'); at != std::string::npos;
             at = text.find('\n', at + 1))
            EXPECT_EQ(text[at - 1], '\r') << text;
    }
}

}  // namespace
