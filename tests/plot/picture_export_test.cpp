// SPDX-License-Identifier: MIT
// The export pipeline of every front end, through a toolkit that draws and encodes nothing
// but what the test can check: the format by the name, the size of the whole plot, the
// names it shows, what goes to the toolkit, and that a failure leaves no picture.
#include "picture_export.h"

#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <fcntl.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "temp_folder.h"

namespace {

using dotplot::ExportOutcome;
using dotplot::ExportRequest;
using dotplot::PictureFormat;
using dotplot::Rgb;
using dotplot::RgbImage;
using dotplot::RgbPixels;

// Draws a picture as white with the plot's pixels in place, and "encodes" an image as a
// short text naming its size and the sum of its pixels.
class FakeToolkit final : public dotplot::PictureToolkit {
  public:
    mutable int draws = 0;
    mutable RgbImage last_plot;  // the plot's pixels last handed to Draw or EncodePng
    mutable std::vector<std::string> last_texts;  // of the layout last drawn
    bool fail_encoding = false;

    [[nodiscard]] const dotplot::TextMeasure& Measure() const override { return measure_; }
    [[nodiscard]] std::optional<RgbImage> Draw(const dotplot::PictureLayout& layout,
                                               const RgbPixels& plot) const override {
        ++draws;
        last_plot = Copy(plot);
        last_texts.clear();
        for (const dotplot::PictureText& text : layout.texts) last_texts.push_back(text.text);
        RgbImage image;
        image.width = static_cast<std::uint32_t>(layout.width);
        image.height = static_cast<std::uint32_t>(layout.height);
        image.pixels.assign(std::size_t{image.width} * image.height, Rgb::Grey(255));
        return image;
    }
    [[nodiscard]] std::string EncodePng(const RgbPixels& pixels) const override {
        if (fail_encoding) return {};
        if (draws == 0) last_plot = Copy(pixels);
        std::uint64_t sum = 0;
        for (std::uint32_t row = 0; row < pixels.height; ++row)
            for (std::uint32_t column = 0; column < pixels.width; ++column)
                sum += pixels.At(column, row).red;
        return "PNG " + std::to_string(pixels.width) + "x" + std::to_string(pixels.height) + " " +
               std::to_string(sum);
    }

  private:
    static RgbImage Copy(const RgbPixels& pixels) {
        RgbImage image{pixels.width, pixels.height, {}};
        for (std::uint32_t row = 0; row < pixels.height; ++row)
            for (std::uint32_t column = 0; column < pixels.width; ++column)
                image.pixels.push_back(pixels.At(column, row));
        return image;
    }
    dotplot::ExportFontMeasure measure_;
};

std::string Contents(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

TEST(PlotPictureExport, FormatByName) {
    struct Case {
        const char* name;
        std::optional<PictureFormat> format;
    };
    const Case cases[] = {
        {"view.png", PictureFormat::Png}, {"VIEW.PNG", PictureFormat::Png},
        {"a.b.Svg", PictureFormat::Svg},  {"dir.png/view", std::nullopt},
        {"view.jpg", std::nullopt},       {"png", std::nullopt},
        {"view.png.txt", std::nullopt},   {".svg", PictureFormat::Svg},
        {"plot.PDF", PictureFormat::Pdf}, {"plot.pdf.gz", std::nullopt},
    };
    for (const Case& wanted : cases)
        EXPECT_EQ(dotplot::PictureFormatOf(wanted.name), wanted.format) << wanted.name;
}

// Only the pixels count, never the padding a toolkit's rows end in.
TEST(PlotPictureExport, PixelsAreGreyWhereEveryPixelIsGrey) {
    // Two rows of two pixels, each row padded to 8 bytes with bytes that are no grey.
    const auto rows = [](std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
        return std::vector<std::uint8_t>{0, 0, 0, 9, 9, 9, 1, 2, 7, 7, 7, red, green, blue, 1, 2};
    };
    struct GreyCase {
        std::vector<std::uint8_t> bytes;
        bool grey;
    };
    for (const GreyCase& c :
         {GreyCase{rows(200, 200, 200), true}, GreyCase{rows(0, 114, 178), false},
          GreyCase{rows(255, 255, 254), false}}) {
        const RgbPixels pixels{c.bytes.data(), 2, 2, 8};
        EXPECT_EQ(dotplot::AllGrey(pixels), c.grey) << int{c.bytes[11]};
    }
    EXPECT_EQ((RgbPixels{rows(0, 114, 178).data(), 2, 2, 8}.At(1, 1)),
              dotplot::kReverseStrandColour);
}

TEST(PlotPictureExport, ThePlotsLongerSideTakesTheSize) {
    dotplot::DotPlot plot;
    plot.cells = dotplot::CellStore(5, 4);
    EXPECT_EQ(dotplot::ExportPlotSize(plot, 1000), (dotplot::PixelSize{1000, 800}));
    plot.cells = dotplot::CellStore(3, 7);
    EXPECT_EQ(dotplot::ExportPlotSize(plot, 100), (dotplot::PixelSize{43, 100}));
    // However thin, at least a pixel each way.
    plot.cells = dotplot::CellStore(100000, 1);
    EXPECT_EQ(dotplot::ExportPlotSize(plot, 10), (dotplot::PixelSize{10, 1}));
    // The shorter side rounded up, so that the plot fitted into it fills the longer side:
    // 146 positions at 35 a pixel take 4.17 pixels.
    plot.cells = dotplot::CellStore(35000, 146);
    const dotplot::PixelSize thin = dotplot::ExportPlotSize(plot, 1000);
    EXPECT_EQ(thin, (dotplot::PixelSize{1000, 5}));
    EXPECT_DOUBLE_EQ(dotplot::FitRegion(35000, 146, thin.width, thin.height).cells_per_pixel, 35);
    plot.cells = dotplot::CellStore(146, 35000);
    EXPECT_EQ(dotplot::ExportPlotSize(plot, 1000), (dotplot::PixelSize{5, 1000}));
}

TEST(PlotPictureExport, NamesOfTheSequences) {
    const dotplot::PictureContent unnamed = dotplot::NamedContent({}, {});
    EXPECT_EQ(unnamed.horizontal_title, "chain 1");
    EXPECT_EQ(unnamed.vertical_title, "chain 2");
    EXPECT_EQ(unnamed.horizontal_residues, "");
    dotplot::PictureContent base;
    base.show_legend = false;
    const dotplot::PictureContent named = dotplot::NamedContent(
        dotplot::Sequence{"HBB\xe9", "VHL\x01"}, dotplot::Sequence{"two.ptn", "kk"}, base);
    EXPECT_EQ(named.horizontal_title, "HBB\xEF\xBF\xBD (4)");  // valid text for the SVG
    EXPECT_EQ(named.horizontal_residues, "VHL?");
    EXPECT_EQ(named.vertical_title, "two.ptn (2)");
    EXPECT_FALSE(named.show_legend);  // the rest as given
}

class PlotRunExportTest : public testing::Test {
  protected:
    test_support::TempFolder folder_;
    // 5 x 4: a diagonal run of 3 from (1, 1) and a lone cell at (5, 1).
    std::filesystem::path good_ =
        folder_.Write("good.cor", "5\r\n4\r\n1,1\r\n2,2\r\n3,3\r\n5,1\r\n");
    FakeToolkit toolkit_;

    ExportOutcome Export(const std::filesystem::path& input, const char* output,
                         std::uint32_t minimum_run = 1, std::uint32_t size = 100) {
        ExportRequest request;
        request.input.coordinate_file = input;
        request.output = folder_.path() / output;
        request.minimum_run = minimum_run;
        request.size = size;
        return dotplot::RunExport(request, toolkit_);
    }
};

TEST_F(PlotRunExportTest, PngIsDrawnByTheToolkit) {
    const ExportOutcome outcome = Export(good_, "out.png");
    ASSERT_EQ(outcome.error, "");
    EXPECT_EQ(outcome.exit_code, dotplot::kExitSuccess);
    EXPECT_EQ(toolkit_.draws, 1);
    EXPECT_EQ(toolkit_.last_plot.width, 100U);
    EXPECT_EQ(toolkit_.last_plot.height, 80U);
    // The whole picture, margins and all, as the toolkit encoded it.
    EXPECT_EQ(Contents(folder_.path() / "out.png").rfind("PNG ", 0), 0U);
}

// A PNG and an SVG of one plot have one size, laid out for the wider of the two fonts.
TEST_F(PlotRunExportTest, PngAndSvgHaveOneSize) {
    const auto named = folder_.Write("named.fa", ">A_RATHER_LONG_PROTEIN_NAME\nMKVLA\n");
    const auto chain = folder_.Write("two.ptn", "mkAv\n");
    for (const std::uint32_t size : {20U, 100U, 700U}) {
        SCOPED_TRACE(size);
        ExportRequest request;
        request.input.sequence_file1 = named;
        request.input.sequence_file2 = chain;
        request.size = size;
        request.output = folder_.path() / "one.png";
        ASSERT_EQ(dotplot::RunExport(request, toolkit_).error, "");
        request.output = folder_.path() / "one.svg";
        ASSERT_EQ(dotplot::RunExport(request, toolkit_).error, "");
        // The toolkit "encodes" the whole PNG as "PNG WxH sum".
        const std::string png = Contents(folder_.path() / "one.png");
        const std::string png_size = png.substr(4, png.find(' ', 4) - 4);
        const std::string svg = Contents(folder_.path() / "one.svg");
        const std::size_t width = svg.find("width=\"");
        const std::size_t height = svg.find("height=\"");
        ASSERT_NE(height, std::string::npos);
        const auto value = [&svg](std::size_t at) {
            const std::size_t start = svg.find('"', at) + 1;
            return svg.substr(start, svg.find('"', start) - start);
        };
        EXPECT_EQ(png_size, value(width) + "x" + value(height));
    }
}

TEST_F(PlotRunExportTest, SvgEmbedsThePlotsPixelsFiltered) {
    ASSERT_EQ(Export(good_, "all.svg").error, "");
    const RgbImage all = toolkit_.last_plot;
    ASSERT_EQ(Export(good_, "runs.svg", 3).error, "");
    const RgbImage runs = toolkit_.last_plot;
    EXPECT_EQ(toolkit_.draws, 0);  // the SVG's text is the viewer's, not drawn
    ASSERT_EQ(all.width, 100U);
    // The lone cell at (5, 1) is black in the plot of every cell, white on runs of 3.
    const std::size_t lone = std::size_t{10} * all.width + 90;
    EXPECT_EQ(all.pixels[lone], Rgb::Grey(0));
    EXPECT_EQ(runs.pixels[lone], Rgb::Grey(255));
    const std::string svg = Contents(folder_.path() / "runs.svg");
    EXPECT_EQ(svg.rfind("<?xml", 0), 0U);
    EXPECT_NE(svg.find(">chain 1</text>"), std::string::npos);
    // The picture says how it was filtered; unfiltered, it says nothing of runs.
    const std::string note = "minimum run 3: only cells on diagonal runs of at least 3 shown";
    EXPECT_NE(svg.find(">" + note + "</text>"), std::string::npos);
    EXPECT_EQ(Contents(folder_.path() / "all.svg").find("minimum run"), std::string::npos);
    ASSERT_EQ(Export(good_, "runs.png", 3).error, "");
    EXPECT_NE(std::find(toolkit_.last_texts.begin(), toolkit_.last_texts.end(), note),
              toolkit_.last_texts.end());
}

TEST_F(PlotRunExportTest, FailuresLeaveNoPicture) {
    ExportOutcome outcome = Export(folder_.path() / "none.cor", "none.png");
    EXPECT_EQ(outcome.exit_code, dotplot::kExitFailure);
    EXPECT_NE(outcome.error.find("none.cor: cannot be opened"), std::string::npos);

    // Runs need the exact cells: a plot kept coarsely is refused.
    const auto coarse = folder_.Write("coarse.cor", "65537\r\n65537\r\n1,1\r\n");
    outcome = Export(coarse, "coarse.png", 2);
    EXPECT_EQ(outcome.exit_code, dotplot::kExitFailure);
    EXPECT_EQ(outcome.error,
              "Minimum run needs the exact cells; this plot is kept at 2 positions a cell.");
    EXPECT_EQ(Export(coarse, "coarse.png", 1).exit_code, dotplot::kExitSuccess);

    toolkit_.fail_encoding = true;
    const std::filesystem::path failed = folder_.path() / "failed.svg";
    outcome = Export(good_, "failed.svg");
    EXPECT_EQ(outcome.exit_code, dotplot::kExitFailure);
    EXPECT_EQ(outcome.error, failed.string() + ": the picture could not be made.");
    EXPECT_FALSE(std::filesystem::exists(failed));
    EXPECT_FALSE(std::filesystem::exists(folder_.path() / "none.png"));
}

// A picture written over one of its inputs would destroy it: refused under every name that
// leads there, before anything is read or drawn, the input left whole.
TEST_F(PlotRunExportTest, AnOutputThatIsAnInputIsRefused) {
    namespace fs = std::filesystem;
    const fs::path chain1 = folder_.Write("one.ptn", "acdef");
    const fs::path chain2 = folder_.Write("two.ptn", "acde");
    const fs::path named_png = folder_.Write("plot.png", Contents(good_));
    fs::create_hard_link(good_, folder_ / "hard.png");
    fs::create_hard_link(chain2, folder_ / "chain.svg");
    fs::create_directory(folder_ / "sub");
    struct Case {
        const char* what;
        dotplot::PlotSource input;
        fs::path output;
        fs::path named;  // the input the message names
    };
    std::vector<Case> cases = {
        {"the same name", {named_png, {}, {}}, named_png, named_png},
        {"another spelling", {named_png, {}, {}}, folder_ / "sub/../plot.png", named_png},
        {"a hard link to the coordinate file", {good_, {}, {}}, folder_ / "hard.png", good_},
        {"a hard link to a chain", {good_, chain1, chain2}, folder_ / "chain.svg", chain2},
        {"a hard link to a compared sequence", {{}, chain2, chain1}, folder_ / "chain.svg", chain2},
    };
#if !defined(_WIN32)
    fs::create_symlink(good_, folder_ / "link.png");
    fs::create_symlink("../link.png", folder_ / "sub/chain.png");  // a chain of links
    cases.push_back({"a symbolic link", {good_, {}, {}}, folder_ / "link.png", good_});
    cases.push_back(
        {"a chain of links to a sequence", {{}, chain1, good_}, folder_ / "sub/chain.png", good_});
#endif
    const std::string kept = Contents(good_);
    for (const Case& refused : cases) {
        SCOPED_TRACE(refused.what);
        ExportRequest request;
        request.input = refused.input;
        request.output = refused.output;
        const ExportOutcome outcome = dotplot::RunExport(request, toolkit_);
        EXPECT_EQ(outcome.exit_code, dotplot::kExitFailure);
        const std::string message = refused.output.string() +
                                    ": cannot be written: it is the same file as the input " +
                                    refused.named.string() + ".";
        EXPECT_EQ(outcome.error, message);
        // The window's export, of a picture already made, refuses it as well.
        EXPECT_EQ(
            dotplot::WritePicture(refused.output, dotplot::PlotPicture{}, toolkit_, refused.input),
            message);
    }
    EXPECT_EQ(toolkit_.draws, 0);
    EXPECT_EQ(Contents(good_), kept);
    EXPECT_EQ(Contents(named_png), kept);
    EXPECT_EQ(Contents(chain2), "acde");
    // A picture beside its inputs, or where a link to none of them points, is written.
    EXPECT_EQ(Export(good_, "beside.png").error, "");
}

#if !defined(_WIN32)
// The standard input read as the coordinate file is an input too, when it is a file.
TEST_F(PlotRunExportTest, AnOutputThatIsTheStandardInputIsRefused) {
    const std::filesystem::path output = folder_.Write("stdin.png", Contents(good_));
    const int saved = ::dup(STDIN_FILENO);
    const int redirected = ::open(output.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(redirected, 0);
    ASSERT_EQ(::dup2(redirected, STDIN_FILENO), STDIN_FILENO);
    ::close(redirected);
    ExportRequest request;
    request.input.coordinate_file = "-";
    request.output = output;
    const ExportOutcome outcome = dotplot::RunExport(request, toolkit_);
    ::dup2(saved, STDIN_FILENO);
    ::close(saved);
    EXPECT_EQ(outcome.error,
              output.string() + ": cannot be written: it is the same file as the standard input.");
    EXPECT_EQ(Contents(output), Contents(good_));
}
#endif

// The conversion writes a chain of length 0 for an empty first line: such a plot is drawn
// with its lengths, its area tinted as beyond the plot, in both formats.
TEST_F(PlotRunExportTest, EmptyPlotsAreDrawnWithTheirLengths) {
    struct Case {
        const char* lengths;
        const char* note;
        dotplot::PixelSize plot;
    };
    const Case cases[] = {
        {"0\r\n3\r\n", "an empty plot: 0 \u00d7 3 positions", {34, 100}},
        {"3\r\n0\r\n", "an empty plot: 3 \u00d7 0 positions", {100, 34}},
        {"0\r\n0\r\n", "an empty plot: 0 \u00d7 0 positions", {100, 100}},
    };
    for (const Case& wanted : cases) {
        SCOPED_TRACE(wanted.note);
        const auto empty = folder_.Write("empty.cor", wanted.lengths);
        ASSERT_EQ(Export(empty, "empty.png").error, "");
        EXPECT_EQ(toolkit_.last_plot.width, wanted.plot.width);
        EXPECT_EQ(toolkit_.last_plot.height, wanted.plot.height);
        EXPECT_EQ(std::count(toolkit_.last_plot.pixels.begin(), toolkit_.last_plot.pixels.end(),
                             Rgb::Grey(dotplot::kOutsideGrey)),
                  std::ptrdiff_t{wanted.plot.width} * wanted.plot.height);
        EXPECT_NE(std::find(toolkit_.last_texts.begin(), toolkit_.last_texts.end(), wanted.note),
                  toolkit_.last_texts.end());
        ASSERT_EQ(Export(empty, "empty.svg").error, "");
        EXPECT_NE(Contents(folder_.path() / "empty.svg").find(std::string(">") + wanted.note),
                  std::string::npos);
    }
}

// Only a plot says that it is empty: a window without one shows no such note.
TEST(PlotPictureExport, AViewWithoutAPlotIsNoEmptyPlot) {
    const dotplot::PlotPicture picture =
        dotplot::EmptyViewPicture({}, dotplot::ViewRegion{}, 50, 40);
    const dotplot::PictureLayout layout =
        dotplot::LayOutPicture(picture.content, dotplot::ExportFontMeasure());
    for (const dotplot::PictureText& text : layout.texts)
        EXPECT_EQ(text.text.find("empty"), std::string::npos) << text.text;
}

TEST_F(PlotRunExportTest, OnlyPngSvgAndPdfAreWritten) {
    const dotplot::PlotPicture picture;
    const std::filesystem::path jpeg = folder_.path() / "view.jpg";
    EXPECT_EQ(dotplot::WritePicture(jpeg, picture, toolkit_, {}),
              jpeg.string() + ": the picture's name must end in .png, .svg or .pdf.");
    EXPECT_FALSE(std::filesystem::exists(jpeg));
}

// A PDF of the same sequences as a PNG: one size of page, and the note on the characters of
// a name beyond its font's encoding, which only the PDF draws as "?".
TEST_F(PlotRunExportTest, PdfHasThePngsSizeAndSaysWhatItCannotDraw) {
    const struct {
        const char* header;
        std::string note;  // after "…/one.pdf: "
    } cases[] = {
        {">Müller_protein\nMKVLA\n", ""},
        {">α-Hämoglobin\nMKVLA\n",
         "α is drawn as \"?\", as the PDF's standard font has no letter "
         "for it; copied or searched, its text keeps it."},
        {">β_受体\nMKVLA\n",
         "β, 受 and 体 are drawn as \"?\", as the PDF's standard font has no "
         "letter for them; copied or searched, its text keeps them."},
    };
    const auto chain = folder_.Write("two.ptn", "mkAv\n");
    for (const auto& [header, note] : cases) {
        SCOPED_TRACE(header);
        ExportRequest request;
        request.input.sequence_file1 = folder_.Write("named.fa", header);
        request.input.sequence_file2 = chain;
        request.output = folder_.path() / "one.png";
        ASSERT_EQ(dotplot::RunExport(request, toolkit_).note, "");
        request.output = folder_.path() / "one.pdf";
        const ExportOutcome outcome = dotplot::RunExport(request, toolkit_);
        ASSERT_EQ(outcome.error, "");
        EXPECT_EQ(outcome.note, note.empty() ? "" : request.output.string() + ": " + note);
        // The PNG's "PNG WxH sum" against the PDF's page, 0.75 point a pixel.
        const std::string png = Contents(folder_.path() / "one.png");
        const std::size_t x = png.find('x', 4);
        const double width = std::stod(png.substr(4, x - 4));
        const double height = std::stod(png.substr(x + 1, png.find(' ', x) - x - 1));
        EXPECT_NE(Contents(request.output)
                      .find("/MediaBox [0 0 " + dotplot::FormatNumber(width * 0.75, 3) + " " +
                            dotplot::FormatNumber(height * 0.75, 3) + "]"),
                  std::string::npos);
    }
}

}  // namespace
