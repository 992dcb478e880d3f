// SPDX-License-Identifier: MIT
#include "PlotCanvas.h"

#include <windowsx.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "diagonal_run.h"
#include "picture_export.h"

namespace {

constexpr wchar_t kCanvasClass[] = L"VexaronPlotCanvas";

HINSTANCE Instance() { return GetModuleHandleW(nullptr); }

void RegisterCanvasClass(WNDPROC procedure) {
    WNDCLASSEXW canvas_class{};
    canvas_class.cbSize = sizeof canvas_class;
    canvas_class.style = CS_HREDRAW | CS_VREDRAW;
    canvas_class.lpfnWndProc = procedure;
    canvas_class.hInstance = Instance();
    canvas_class.hCursor = LoadCursorW(nullptr, IDC_CROSS);
    // Painted whole in WM_PAINT, through a bitmap: no ground of its own to flicker.
    canvas_class.hbrBackground = nullptr;
    canvas_class.lpszClassName = kCanvasClass;
    if (RegisterClassExW(&canvas_class) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        throw std::runtime_error("The plot's window class cannot be registered");
}

struct TDeleteDc {
    void operator()(HDC context) const { DeleteDC(context); }
};

}  // namespace

TPlotCanvas::TPlotCanvas(HWND parent, int id, int dpi)
    : screen_(std::make_unique<TGdiPictureToolkit>(PictureFontHeight(dpi))),
      sequences_(std::make_shared<const dotplot::LoadedPlot>()) {
    RegisterCanvasClass(&TPlotCanvas::WindowProc);
    CreateWindowExW(0, kCanvasClass, L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 0, 1, 1, parent,
                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), Instance(), this);
    if (handle_ == nullptr) throw std::runtime_error("The plot's window cannot be created");
}

TPlotCanvas::~TPlotCanvas() {
    if (handle_ != nullptr) DestroyWindow(handle_);
}

void TPlotCanvas::SetDpi(int dpi) {
    screen_ = std::make_unique<TGdiPictureToolkit>(PictureFontHeight(dpi));
    // The margins follow the text; a fitted view fits again.
    if (fitted_) Fit();
    Invalidate();
}

void TPlotCanvas::SetPlot(std::shared_ptr<const dotplot::DotPlot> plot) {
    plot_ = std::move(plot);
    shown_ = plot_ ? std::shared_ptr<const dotplot::CellStore>(plot_, &plot_->cells) : nullptr;
    minimum_run_ = 1;
    Fit();
}

void TPlotCanvas::SetShownCells(std::uint32_t minimum_run,
                                std::shared_ptr<const dotplot::CellStore> cells) {
    if (!plot_ || !cells) return;
    shown_ = std::move(cells);
    minimum_run_ = std::max<std::uint32_t>(minimum_run, 1);
    Invalidate();
    ReportPointer();
}

void TPlotCanvas::SetSequences(std::shared_ptr<const dotplot::LoadedPlot> sequences) {
    sequences_ = sequences ? std::move(sequences) : std::make_shared<const dotplot::LoadedPlot>();
    dotplot::PictureContent base;
    base.show_legend = base_.show_legend;
    base_ = dotplot::NamedContent(Sequence1(), Sequence2(), std::move(base));
    if (fitted_) Fit();
    Invalidate();
    ReportPointer();
}

const std::optional<dotplot::Sequence>& TPlotCanvas::Sequence1() const {
    return sequences_->sequence1;
}

const std::optional<dotplot::Sequence>& TPlotCanvas::Sequence2() const {
    return sequences_->sequence2;
}

void TPlotCanvas::SetLegendShown(bool shown) {
    base_.show_legend = shown;
    // The plot area changes; a fitted view fits again, any other keeps its corner.
    if (fitted_) Fit();
    Invalidate();
}

dotplot::PictureContent TPlotCanvas::Content() const {
    return dotplot::ViewContent(base_, plot_.get(), region_);
}

RECT TPlotCanvas::PlotArea() const {
    RECT client{};
    GetClientRect(handle_, &client);
    const dotplot::PictureRect area =
        dotplot::PlotAreaFor(Content(), screen_->Measure(), client.right, client.bottom);
    const auto left = static_cast<LONG>(area.x);
    const auto top = static_cast<LONG>(area.y);
    return {left, top, left + static_cast<LONG>(area.width), top + static_cast<LONG>(area.height)};
}

dotplot::ViewFrame TPlotCanvas::Frame() const {
    const RECT area = PlotArea();
    return dotplot::ViewFrameOf(
        plot_.get(), static_cast<std::uint32_t>(std::max<LONG>(area.right - area.left, 1)),
        static_cast<std::uint32_t>(std::max<LONG>(area.bottom - area.top, 1)));
}

void TPlotCanvas::Fit() {
    fitted_ = true;
    const dotplot::ViewFrame frame = Frame();
    region_ = dotplot::FitRegion(frame.plot_width, frame.plot_height, frame.view_width,
                                 frame.view_height);
    Invalidate();
    ReportPointer();
}

void TPlotCanvas::ZoomIn() {
    if (plot_) SetRegion(dotplot::ZoomAroundMiddle(region_, Frame(), dotplot::kZoomStepFactor));
}

void TPlotCanvas::ZoomOut() {
    if (plot_) SetRegion(dotplot::ZoomAroundMiddle(region_, Frame(), 1 / dotplot::kZoomStepFactor));
}

void TPlotCanvas::GoTo(std::optional<std::uint64_t> p1, std::optional<std::uint64_t> p2) {
    if (!plot_ || (!p1 && !p2)) return;
    SetRegion(dotplot::GoToPosition(region_, Frame(), plot_->scale, p1, p2));
}

void TPlotCanvas::SetRegion(const dotplot::ViewRegion& region) {
    fitted_ = false;
    region_ = region;
    Invalidate();
    ReportPointer();
}

void TPlotCanvas::Invalidate() {
    picture_.reset();
    InvalidateRect(handle_, nullptr, FALSE);
}

std::optional<dotplot::StoredCell> TPlotCanvas::CellAt(POINT point) const {
    if (!plot_) return std::nullopt;
    const RECT area = PlotArea();
    if (!PtInRect(&area, point)) return std::nullopt;
    return dotplot::CellAtPixel(region_, Frame(), static_cast<std::uint32_t>(point.x - area.left),
                                static_cast<std::uint32_t>(point.y - area.top));
}

std::optional<dotplot::StoredCell> TPlotCanvas::PointerCell() const {
    if (!pointer_) return std::nullopt;
    return CellAt(*pointer_);
}

std::string TPlotCanvas::DescribePointer() const {
    const std::optional<dotplot::StoredCell> cell = PointerCell();
    if (!cell || !shown_) return {};
    return dotplot::DescribeCell(*plot_, *shown_, minimum_run_, cell->x, cell->y,
                                 base_.horizontal_residues, base_.vertical_residues);
}

dotplot::PlotPicture TPlotCanvas::CurrentPicture() {
    const RECT area = PlotArea();
    const auto width = static_cast<std::uint32_t>(std::max<LONG>(area.right - area.left, 1));
    const auto height = static_cast<std::uint32_t>(std::max<LONG>(area.bottom - area.top, 1));
    if (!picture_ || picture_->content.plot_width != width ||
        picture_->content.plot_height != height) {
        picture_ = plot_ ? dotplot::MakePlotPicture(*plot_, *shown_, region_, width, height, base_)
                         : dotplot::EmptyViewPicture(base_, region_, width, height);
    }
    return *picture_;
}

void TPlotCanvas::Paint() {
    PAINTSTRUCT paint{};
    HDC screen = BeginPaint(handle_, &paint);
    RECT client{};
    GetClientRect(handle_, &client);
    // Drawn into a bitmap first and put on the screen at once, so nothing flickers.
    const std::unique_ptr<std::remove_pointer_t<HDC>, TDeleteDc> context(
        CreateCompatibleDC(screen));
    const TGdiObject<HBITMAP> bitmap(CreateCompatibleBitmap(screen, std::max<LONG>(client.right, 1),
                                                            std::max<LONG>(client.bottom, 1)));
    if (context && bitmap) {
        const HGDIOBJ previous = SelectObject(context.get(), bitmap.get());
        FillRect(context.get(), &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        const dotplot::PlotPicture picture = CurrentPicture();
        const dotplot::PictureLayout layout =
            dotplot::LayOutPicture(picture.content, screen_->Measure());
        DrawPicture(context.get(), 0, 0, layout, dotplot::PlotPixels(picture), screen_->Font());
        // The crosshair over the plot, through the middle of the pixel under the pointer.
        const RECT area = PlotArea();
        if (plot_ && pointer_ && PtInRect(&area, *pointer_)) {
            const TGdiObject<HPEN> pen(CreatePen(PS_SOLID, 1, RGB(120, 160, 225)));
            const HGDIOBJ old_pen = SelectObject(context.get(), pen.get());
            MoveToEx(context.get(), area.left, pointer_->y, nullptr);
            LineTo(context.get(), area.right, pointer_->y);
            MoveToEx(context.get(), pointer_->x, area.top, nullptr);
            LineTo(context.get(), pointer_->x, area.bottom);
            SelectObject(context.get(), old_pen);
        }
        BitBlt(screen, 0, 0, client.right, client.bottom, context.get(), 0, 0, SRCCOPY);
        SelectObject(context.get(), previous);
    }
    EndPaint(handle_, &paint);
}

void TPlotCanvas::ReportPointer() {
    if (pointer_changed) pointer_changed();
}

LRESULT CALLBACK TPlotCanvas::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* canvas =
            static_cast<TPlotCanvas*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        canvas->handle_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(canvas));
    }
    auto* canvas = reinterpret_cast<TPlotCanvas*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (canvas == nullptr) return DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        canvas->handle_ = nullptr;
        return DefWindowProcW(window, message, wParam, lParam);
    }
    return canvas->HandleMessage(message, wParam, lParam);
}

LRESULT TPlotCanvas::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT:
            Paint();
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_SIZE:
            if (fitted_) {
                Fit();
            } else {
                Invalidate();
            }
            return 0;
        case WM_MOUSEWHEEL: {
            if (!plot_) return 0;
            const double steps = GET_WHEEL_DELTA_WPARAM(wParam) / static_cast<double>(WHEEL_DELTA);
            if (steps == 0) return 0;
            POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            ScreenToClient(handle_, &at);
            RECT client{};
            GetClientRect(handle_, &client);
            // The plot has the focus but the pointer is elsewhere: the window decides.
            if (!PtInRect(&client, at)) return DefWindowProcW(handle_, message, wParam, lParam);
            const RECT area = PlotArea();
            pointer_ = at;
            // Anchored at the middle of the pixel under the pointer, so the cell the status
            // bar names stays under the pointer.
            SetRegion(dotplot::ZoomAroundPoint(region_, Frame(), at.x - area.left + 0.5,
                                               at.y - area.top + 0.5,
                                               std::pow(dotplot::kZoomStepFactor, steps)));
            return 0;
        }
        case WM_KEYDOWN: {
            int columns = 0;
            int rows = 0;
            switch (wParam) {
                case VK_LEFT:
                    columns = -1;
                    break;
                case VK_RIGHT:
                    columns = 1;
                    break;
                case VK_UP:
                    rows = -1;
                    break;
                case VK_DOWN:
                    rows = 1;
                    break;
                default:
                    return DefWindowProcW(handle_, message, wParam, lParam);
            }
            if (plot_) SetRegion(dotplot::PanByStep(region_, Frame(), columns, rows));
            return 0;
        }
        case WM_GETDLGCODE:
            return DLGC_WANTARROWS;
        case WM_LBUTTONDOWN:
            SetFocus(handle_);
            SetCapture(handle_);
            drag_from_ = POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            SetCursor(LoadCursorW(nullptr, IDC_SIZEALL));
            return 0;
        case WM_LBUTTONUP:
            if (drag_from_) {
                drag_from_.reset();
                ReleaseCapture();
            }
            return 0;
        case WM_CAPTURECHANGED:
            drag_from_.reset();
            return 0;
        case WM_SETCURSOR:
            if (drag_from_) {
                SetCursor(LoadCursorW(nullptr, IDC_SIZEALL));
                return TRUE;
            }
            break;
        case WM_MOUSEMOVE: {
            const POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            if (!pointer_) {
                // Told when the pointer leaves, so the crosshair and the cell go with it.
                TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, handle_, 0};
                TrackMouseEvent(&track);
            }
            pointer_ = at;
            if (drag_from_ && (wParam & MK_LBUTTON) != 0) {
                const int dx = at.x - drag_from_->x;
                const int dy = at.y - drag_from_->y;
                drag_from_ = at;
                if (plot_ && (dx != 0 || dy != 0)) {
                    SetRegion(dotplot::KeepInView(dotplot::PanBy(region_, dx, dy), Frame()));
                    return 0;
                }
            }
            InvalidateRect(handle_, nullptr, FALSE);  // the crosshair
            ReportPointer();
            return 0;
        }
        case WM_MOUSELEAVE:
            pointer_.reset();
            InvalidateRect(handle_, nullptr, FALSE);
            ReportPointer();
            return 0;
        default:
            break;
    }
    return DefWindowProcW(handle_, message, wParam, lParam);
}
