// SPDX-License-Identifier: MIT
// Writing a view of a plot as a PNG, SVG or PDF file, for every front end and the command line:
// the format by the file's name, the names the picture shows, the plot's size for an export
// of the whole plot, and the pipeline from the files to the picture on disk. What needs a
// toolkit (drawing text into pixels, encoding a PNG) the front end supplies through a
// PictureToolkit: Qt's QPainter and QImageWriter, or GDI and WIC on Windows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "coordinate_reader.h"
#include "picture_layout.h"
#include "plot_source.h"
#include "svg_picture.h"
#include "view_navigation.h"
#include "viewer_command_line.h"

namespace dotplot {

enum class PictureFormat { Png, Svg, Pdf };

// The format the name asks for by its extension, any case; nothing for any other name.
[[nodiscard]] std::optional<PictureFormat> PictureFormatOf(const std::filesystem::path& file);
[[nodiscard]] bool IsPictureFileName(const std::filesystem::path& file);

// Pixels someone else holds, three bytes a pixel (red, green, blue), row-major, `stride`
// bytes from one row to the next: a writer of PNG or PDF takes each row as it is.
struct RgbPixels {
    const std::uint8_t* data = nullptr;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::size_t stride = 0;

    [[nodiscard]] const std::uint8_t* Row(std::uint32_t y) const { return data + y * stride; }
    [[nodiscard]] Rgb At(std::uint32_t x, std::uint32_t y) const {
        const std::uint8_t* const pixel = Row(y) + std::size_t{x} * 3;
        return {pixel[0], pixel[1], pixel[2]};
    }
};

// Packed pixels, `width` x `height` of them without padding, not copied.
[[nodiscard]] inline RgbPixels PackedPixels(const Rgb* pixels, std::uint32_t width,
                                            std::uint32_t height) {
    return {reinterpret_cast<const std::uint8_t*>(pixels), width, height, std::size_t{width} * 3};
}

// Whether every pixel is grey, its red, green and blue alike: such pixels are written as a
// grey PNG, one channel, as a plot without colour always was.
[[nodiscard]] bool AllGrey(const RgbPixels& pixels);

// An image of its own, row-major without padding.
struct RgbImage {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<Rgb> pixels;  // width * height

    [[nodiscard]] RgbPixels View() const { return PackedPixels(pixels.data(), width, height); }
    [[nodiscard]] Rgb At(std::uint32_t x, std::uint32_t y) const {
        return pixels[std::size_t{y} * width + x];
    }
};

// What a front end does for a picture that the plot library cannot do alone.
class PictureToolkit {
  public:
    virtual ~PictureToolkit() = default;
    // Text measured as Draw draws it: the layout of a PNG (and of the window) uses it.
    [[nodiscard]] virtual const TextMeasure& Measure() const = 0;
    // The whole picture drawn as `layout` places it, `layout.width` x `layout.height`
    // pixels: white, `plot_pixels` at layout.plot, the frame, lines and texts in black, the
    // swatches in their colours. Text in greys only, so a picture without colour stays grey.
    // Nothing where it cannot be made (no memory, say).
    [[nodiscard]] virtual std::optional<RgbImage> Draw(const PictureLayout& layout,
                                                       const RgbPixels& plot_pixels) const = 0;
    // The bytes of a PNG file of the pixels, 8 bits a channel: one grey channel where
    // AllGrey holds, red, green and blue otherwise; empty where they cannot be encoded.
    [[nodiscard]] virtual std::string EncodePng(const RgbPixels& pixels) const = 0;
};

// The measure every picture of a view is laid out with, on screen and in either format:
// for each text the wider of the toolkit's measure (the font that draws the screen and a
// PNG) and the SVG's (the font a viewer draws it in), so that a PNG and an SVG of one view
// have one size and their texts fit either way. `drawn` must outlive it.
class PictureMeasure final : public TextMeasure {
  public:
    explicit PictureMeasure(const TextMeasure& drawn) : drawn_(drawn) {}
    [[nodiscard]] double Width(std::string_view utf8) const override;
    [[nodiscard]] double Ascent() const override;
    [[nodiscard]] double Descent() const override;

  private:
    const TextMeasure& drawn_;
    ExportFontMeasure svg_ = SvgTextMeasure();
};

// The plot's pixels of a PlotPicture, not copied.
[[nodiscard]] RgbPixels PlotPixels(const PlotPicture& picture);

// The titles and residues a picture shows for these sequences: "HBB_HUMAN (146)" and the
// residues where known, "chain 1" and "chain 2" otherwise; the titles valid UTF-8 whatever
// the files held. `base` gives the rest (the legend's switch, say).
[[nodiscard]] PictureContent NamedContent(const std::optional<Sequence>& sequence1,
                                          const std::optional<Sequence>& sequence2,
                                          PictureContent base = {});

// What a window's view of `plot` (null: none yet) composes: `base` (names, residues, the
// legend's switch) with the plot's lengths and scale and the region shown.
[[nodiscard]] PictureContent ViewContent(const PictureContent& base, const DotPlot* plot,
                                         const ViewRegion& region);
// The frame the view's navigation works in: the plot's stored cells (1 x 1 without a plot)
// in a plot area of `area_width` x `area_height` pixels.
[[nodiscard]] ViewFrame ViewFrameOf(const DotPlot* plot, std::uint32_t area_width,
                                    std::uint32_t area_height);
// The picture of a view without a plot: a white plot area `width` x `height` pixels large
// with its axes and titles, and no legend.
[[nodiscard]] PlotPicture EmptyViewPicture(const PictureContent& base, const ViewRegion& region,
                                           std::uint32_t width, std::uint32_t height);

// The plot area's size, width and height, for an export whose plot's longer side is
// `longer_side` pixels: the plot's stored cells' proportions, the shorter side rounded up,
// at least one pixel each way; fitted into it, the plot fills the longer side exactly.
struct PixelSize {
    std::uint32_t width = 1;
    std::uint32_t height = 1;
    friend bool operator==(const PixelSize&, const PixelSize&) = default;
};
[[nodiscard]] PixelSize ExportPlotSize(const DotPlot& plot, std::uint32_t longer_side);

// The bytes of the picture's file in `format`: the PNG drawn by the toolkit, the SVG with the
// plot's pixels encoded by the toolkit, or the PDF, laid out alike. Empty where they cannot
// be made. `plot_pixels` are content.plot_width x content.plot_height.
[[nodiscard]] std::string PictureBytes(const PictureContent& content, const RgbPixels& plot_pixels,
                                       PictureFormat format, const PictureToolkit& toolkit);
[[nodiscard]] std::string PictureBytes(const PlotPicture& picture, PictureFormat format,
                                       const PictureToolkit& toolkit);

// Why the picture may not be written as `file`: it is one of the files it is made of,
// under this name or another, through a symbolic link or a hard link ("…: cannot be written:
// it is the same file as the input …"); the picture would destroy it. Empty otherwise.
[[nodiscard]] std::string InputOverwriteRefusal(const std::filesystem::path& file,
                                                const PlotSource& inputs);

// What the user should know about the picture written as `file`: for a PDF, the characters
// of its texts that its standard font cannot draw, drawn as "?" ("OUT.pdf: α and β are
// drawn as \"?\" …"). Empty where there are none.
[[nodiscard]] std::string PictureTextNote(const std::filesystem::path& file,
                                          const PictureContent& content,
                                          const PictureToolkit& toolkit);

// Two notes for the user one after the other; either may be empty.
[[nodiscard]] std::string JoinedNotes(const std::string& first, const std::string& second);

// Writes the picture as PNG, SVG or PDF by the name's extension, through WritePictureFile, unless
// the name is one of the `inputs` the picture is made of (InputOverwriteRefusal). Returns
// what went wrong, naming the file (UTF-8), or an empty string; on failure no file of that
// name is left behind and what the name stood for is untouched.
[[nodiscard]] std::string WritePicture(const std::filesystem::path& file,
                                       const PictureContent& content, const RgbPixels& plot_pixels,
                                       const PictureToolkit& toolkit, const PlotSource& inputs);
[[nodiscard]] std::string WritePicture(const std::filesystem::path& file,
                                       const PlotPicture& picture, const PictureToolkit& toolkit,
                                       const PlotSource& inputs);

struct ExportOutcome {
    int exit_code = kExitFailure;  // kExitSuccess once the picture is written
    std::string error;             // why it was not, UTF-8; empty on success
    // What the user should know about a picture written (a FASTA file of which only the
    // first record is shown); empty otherwise.
    std::string note;
};

// The command line's export: refuses an output that is one of the inputs before reading
// them, reads the files, filters by the minimum run (refused on a plot kept coarsely; two
// sequence files are searched for their runs instead), composes the whole plot at the asked
// size and writes it, or writes the runs table. `progress` hears how the load goes.
[[nodiscard]] ExportOutcome RunExport(const ExportRequest& request, const PictureToolkit& toolkit,
                                      const LoadProgress& progress = {});

}  // namespace dotplot
