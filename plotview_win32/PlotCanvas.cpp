// SPDX-License-Identifier: MIT
#include "PlotCanvas.h"

#include <windowsx.h>

#include <algorithm>
#include <stdexcept>

namespace {

constexpr wchar_t kCanvasClass[] = L"VexaronPlotCanvas";

HINSTANCE Instance() { return GetModuleHandleW(nullptr); }

// With CS_HREDRAW and CS_VREDRAW, any resize repaints the whole client area. The plot's margins
// and position depend on the full size, so a partial repaint would be wrong.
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
    // A class that already exists is accepted, so any canvas after the first reuses the
    // registration. Any other failure throws.
    if (RegisterClassExW(&canvas_class) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        throw std::runtime_error("The plot's window class cannot be registered");
}

struct TDeleteDc {
    void operator()(HDC context) const { DeleteDC(context); }
};

}  // namespace

TPlotCanvas::TPlotCanvas(HWND parent, int id, int dpi)
    : screen_(std::make_unique<TGdiPictureToolkit>(PictureFontHeight(dpi))),
      state_([this](const dotplot::PictureContent& content) {
          RECT client{};
          GetClientRect(handle_, &client);
          return dotplot::PlotAreaFor(content, screen_->Measure(), client.right, client.bottom);
      }) {
    RegisterCanvasClass(&TWindowProcedure<TPlotCanvas>::Procedure);
    // The window starts at 1 by 1; its layout follows from later WM_SIZE messages. `this` is
    // passed as the creation parameter for TWindowProcedure, and `id` goes where a child window's
    // identifier belongs.
    CreateWindowExW(0, kCanvasClass, L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 0, 1, 1, parent,
                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), Instance(), this);
    // Construction fails if `handle_` is still null after creation.
    if (handle_ == nullptr) throw std::runtime_error("The plot's window cannot be created");
}

TPlotCanvas::~TPlotCanvas() {
    if (handle_ != nullptr) DestroyWindow(handle_);
}

void TPlotCanvas::SetDpi(int dpi) {
    // The new toolkit replaces the old one. The margins lay out again at the new text size.
    screen_ = std::make_unique<TGdiPictureToolkit>(PictureFontHeight(dpi));
    // The margins follow the text.
    Redraw(state_.Relayout());
    // The pointer is reported only when the view is fitted, as on WM_SIZE.
    if (state_.IsFitted()) ReportPointer();
}

void TPlotCanvas::Redraw(bool redraw) {
    if (redraw) Invalidate();
}

// Any region change may put another cell under the pointer, so each change repaints and also
// reports the pointer.
void TPlotCanvas::RegionMoved(bool moved) {
    if (!moved) return;
    Invalidate();
    ReportPointer();
}

void TPlotCanvas::SetPlot(std::shared_ptr<const dotplot::DotPlot> plot) {
    RegionMoved(state_.SetPlot(std::move(plot)));
}

void TPlotCanvas::SetRunPlot(std::shared_ptr<const dotplot::DotPlot> plot,
                             std::shared_ptr<const dotplot::RunPlot> runs, bool keep_region) {
    RegionMoved(state_.SetRunPlot(std::move(plot), std::move(runs), keep_region));
}

void TPlotCanvas::SetRuns(std::shared_ptr<const dotplot::RunPlot> runs) {
    RegionMoved(state_.SetRuns(std::move(runs)));
}

void TPlotCanvas::SetShownCells(std::uint32_t minimum_run,
                                std::shared_ptr<const dotplot::CellStore> cells) {
    RegionMoved(state_.SetShownCells(minimum_run, std::move(cells)));
}

void TPlotCanvas::SetSequences(std::shared_ptr<const dotplot::LoadedPlot> sequences) {
    RegionMoved(state_.SetSequences(std::move(sequences)));
}

const std::optional<dotplot::Sequence>& TPlotCanvas::Sequence1() const {
    return state_.Sequence1();
}

const std::optional<dotplot::Sequence>& TPlotCanvas::Sequence2() const {
    return state_.Sequence2();
}

void TPlotCanvas::SetLegendShown(bool shown) {
    Redraw(state_.SetLegendShown(shown));
    if (state_.IsFitted()) ReportPointer();
}

void TPlotCanvas::SetAnnotationsShown(bool shown) {
    Redraw(state_.SetAnnotationsShown(shown));
    ReportPointer();
}

RECT TPlotCanvas::PlotArea() const {
    const dotplot::ViewRect area = state_.PlotArea();
    return {area.left, area.top, area.left + area.width, area.top + area.height};
}

void TPlotCanvas::Fit() { RegionMoved(state_.Fit()); }

void TPlotCanvas::ZoomIn() { RegionMoved(state_.ZoomIn()); }

void TPlotCanvas::ZoomOut() { RegionMoved(state_.ZoomOut()); }

void TPlotCanvas::GoTo(std::optional<std::uint64_t> p1, std::optional<std::uint64_t> p2) {
    RegionMoved(state_.GoTo(p1, p2));
}

void TPlotCanvas::Invalidate() {
    // Dropping the cached picture makes the next paint build it again from the state.
    picture_.reset();
    // FALSE means no background erase, which keeps the screen from flickering.
    InvalidateRect(handle_, nullptr, FALSE);
}

std::optional<dotplot::StoredCell> TPlotCanvas::CellAt(POINT point) const {
    return state_.CellAt({point.x, point.y});
}

std::optional<dotplot::StoredCell> TPlotCanvas::PointerCell() const { return state_.PointerCell(); }

std::string TPlotCanvas::DescribePointer() const { return state_.DescribePointer(); }

dotplot::PlotPicture TPlotCanvas::CurrentPicture() {
    const dotplot::ViewRect area = state_.PlotArea();
    const auto width = static_cast<std::uint32_t>(std::max(area.width, 1));
    const auto height = static_cast<std::uint32_t>(std::max(area.height, 1));
    // The cached picture is reused while the plot area keeps its size; a resize or an Invalidate
    // rebuilds it. An empty area is compared as 1 by 1, the same size the picture would have.
    if (!picture_ || picture_->content.plot_width != width ||
        picture_->content.plot_height != height) {
        picture_ = state_.Picture();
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
    // A client area of zero width or height still gets a 1 by 1 bitmap.
    const TGdiObject<HBITMAP> bitmap(CreateCompatibleBitmap(screen, std::max<LONG>(client.right, 1),
                                                            std::max<LONG>(client.bottom, 1)));
    // If either the context or the bitmap cannot be made, this paint draws nothing. EndPaint still
    // runs, so the paint request is not repeated forever.
    if (context && bitmap) {
        const HGDIOBJ previous = SelectObject(context.get(), bitmap.get());
        FillRect(context.get(), &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        const dotplot::PlotPicture picture = CurrentPicture();
        const dotplot::PictureLayout layout =
            dotplot::LayOutPicture(picture.content, screen_->Measure());
        DrawPicture(context.get(), 0, 0, layout, dotplot::PlotPixels(picture), screen_->Font());
        // The crosshair over the plot, through the middle of the pixel under the pointer.
        if (const std::optional<dotplot::ViewPoint> pointer = state_.PointerOnPlot()) {
            const RECT area = PlotArea();
            const TGdiObject<HPEN> pen(CreatePen(PS_SOLID, 1, RGB(120, 160, 225)));
            const HGDIOBJ old_pen = SelectObject(context.get(), pen.get());
            MoveToEx(context.get(), area.left, pointer->y, nullptr);
            // LineTo leaves out the end pixel, so a line from area.left to area.right covers
            // exactly the plot area's width.
            LineTo(context.get(), area.right, pointer->y);
            MoveToEx(context.get(), pointer->x, area.top, nullptr);
            LineTo(context.get(), pointer->x, area.bottom);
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

LRESULT TPlotCanvas::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT:
            Paint();
            return 0;
        case WM_ERASEBKGND:
            // Returning 1 tells Windows the background is done, so nothing is erased before Paint
            // fills the whole client area itself.
            return 1;
        case WM_SIZE: {
            // `fitted` is read before Relayout, so the state the view was in before the resize
            // decides whether the pointer is reported.
            const bool fitted = state_.IsFitted();
            Redraw(state_.Relayout());
            if (fitted) ReportPointer();
            return 0;
        }
        case WM_MOUSEWHEEL: {
            if (!Plot()) return 0;
            // One notch of the wheel is one step: a delta of 240 gives 2, and a finer wheel's 60
            // gives 0.5.
            const double steps = GET_WHEEL_DELTA_WPARAM(wParam) / static_cast<double>(WHEEL_DELTA);
            if (steps == 0) return 0;
            // Wheel positions arrive in screen coordinates and must be converted before they are
            // compared with the client area.
            POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            ScreenToClient(handle_, &at);
            RECT client{};
            GetClientRect(handle_, &client);
            // The plot has the focus but the pointer is elsewhere: the window decides.
            if (!PtInRect(&client, at)) return DefWindowProcW(handle_, message, wParam, lParam);
            RegionMoved(state_.ZoomAt({at.x, at.y}, steps));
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
            // Each arrow key pans by one step along one axis.
            RegionMoved(state_.PanByStep(columns, rows));
            return 0;
        }
        case WM_GETDLGCODE:
            // Asks dialog keyboard handling to pass the arrow keys to the canvas. Tab still moves
            // the focus.
            return DLGC_WANTARROWS;
        case WM_LBUTTONDOWN:
            // Taking the focus lets the arrow keys and the wheel reach the canvas. Taking the
            // capture keeps moves coming while the drag leaves the window.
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
            // If the capture is lost in any other way, the drag ends too, so no later move pans
            // the view.
            drag_from_.reset();
            return 0;
        case WM_SETCURSOR:
            if (drag_from_) {
                SetCursor(LoadCursorW(nullptr, IDC_SIZEALL));
                return TRUE;
            }
            // Outside a drag, default handling sets the class's cross cursor.
            break;
        case WM_MOUSEMOVE: {
            const POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            // TME_LEAVE fires once per request. It is asked for again only after WM_MOUSELEAVE has
            // cleared the pointer.
            if (!state_.Pointer()) {
                // Told when the pointer leaves, so the crosshair and the cell go with it.
                TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, handle_, 0};
                TrackMouseEvent(&track);
            }
            state_.SetPointer(dotplot::ViewPoint{at.x, at.y});
            if (drag_from_ && (wParam & MK_LBUTTON) != 0) {
                const int dx = at.x - drag_from_->x;
                const int dy = at.y - drag_from_->y;
                // The start point moves with each move, so each drag step is only the latest
                // change. From (100,50) to (104,47), dx is 4 and dy is -3.
                drag_from_ = at;
                // If DragBy moves nothing, control falls through and only the crosshair and the
                // pointer report are updated.
                if (state_.DragBy(dx, dy)) {
                    RegionMoved(true);
                    return 0;
                }
            }
            InvalidateRect(handle_, nullptr, FALSE);  // the crosshair
            ReportPointer();
            return 0;
        }
        case WM_MOUSELEAVE:
            state_.SetPointer(std::nullopt);
            InvalidateRect(handle_, nullptr, FALSE);
            ReportPointer();
            return 0;
        default:
            break;
    }
    return DefWindowProcW(handle_, message, wParam, lParam);
}
