// SPDX-License-Identifier: MIT
// The window procedure of a window owned by an object: WM_NCCREATE ties the window to the
// object handed to CreateWindowExW, every message then goes to its HandleMessage, and
// WM_NCDESTROY unties them, so no message reaches an object whose window is gone. The owner
// makes TWindowProcedure<Owner> its friend, keeps its handle in `handle_` and registers
// &TWindowProcedure<Owner>::Procedure as its class's procedure.
#pragma once

#include <windows.h>

#include <exception>

template <typename Owner>
struct TWindowProcedure {
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_NCCREATE) {
            auto* owner =
                static_cast<Owner*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
            owner->handle_ = window;
            SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(owner));
        }
        auto* owner = reinterpret_cast<Owner*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (owner == nullptr) return DefWindowProcW(window, message, wParam, lParam);
        if (message == WM_NCDESTROY) {
            SetWindowLongPtrW(window, GWLP_USERDATA, 0);
            owner->handle_ = nullptr;
            return DefWindowProcW(window, message, wParam, lParam);
        }
        if constexpr (requires(const std::exception& failure) { owner->ShowFailure(failure); }) {
            // No exception may unwind through the system's frames; one that gets this far
            // (out of memory, say) is shown by the owner, and the window carries on.
            try {
                return owner->HandleMessage(message, wParam, lParam);
            } catch (const std::exception& failure) {
                owner->ShowFailure(failure);
                return 0;
            }
        } else {
            return owner->HandleMessage(message, wParam, lParam);
        }
    }
};
