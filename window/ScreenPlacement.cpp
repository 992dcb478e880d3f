// SPDX-License-Identifier: MIT
#include "ScreenPlacement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include "form/screen_placement.h"

namespace {

form::TBounds Bounds(const QRect& rect) {
    return {rect.left(), rect.top(), rect.width(), rect.height()};
}

// Watches the window for its first showing and for the first exposure of its native window,
// when the window manager's frame is known, and places it each time.
class TScreenKeeper final : public QObject {
  public:
    explicit TScreenKeeper(QWidget& window) : QObject(&window), window_(window) {
        window_.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &window_ && event->type() == QEvent::Show && !shown_) {
            shown_ = true;
            // Kept from before the first showing, so the second placing starts from the designed
            // place and not from where the first one moved it.
            designedPlace_ = window_.pos();
            Place();
            if (QWindow* nativeWindow = window_.windowHandle()) {
                // The native window exists once the window is shown; its first Expose triggers the
                // second placing.
                nativeWindow->installEventFilter(this);
            }
        } else if (watched != &window_ && event->type() == QEvent::Expose) {
            // Removed at once, so later exposures, such as after the user moves the window, never
            // pull it back.
            watched->removeEventFilter(this);
            Place();
        }
        // Returning false passes every event on to its usual handling.
        return false;
    }

  private:
    void Place() {
        // Falls back to the window's own screen when no screen holds the designed place, and
        // leaves the window where it is without either.
        QScreen* screen = QGuiApplication::screenAt(designedPlace_);
        if (screen == nullptr) screen = window_.screen();
        if (screen == nullptr) return;
        const QRect frame(designedPlace_, window_.frameGeometry().size());
        const form::TScreenPosition place =
            form::PlaceOnScreen(Bounds(frame), Bounds(screen->availableGeometry()));
        const QPoint target(place.left, place.top);
        if (window_.pos() != target) window_.move(target);
    }

    QWidget& window_;
    bool shown_ = false;
    QPoint designedPlace_;
};

}  // namespace

// Parented to the window, the keeper is deleted together with it.
void KeepOnScreen(QWidget& window) { new TScreenKeeper(window); }
