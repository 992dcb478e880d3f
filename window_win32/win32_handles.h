// SPDX-License-Identifier: MIT
// Owners for the Win32 handles the window creates itself.
#pragma once

#include <windows.h>

#include <memory>
#include <type_traits>

struct TDeleteGdiObject {
    void operator()(HGDIOBJ object) const { DeleteObject(object); }
};

// A font, pen or brush that is deleted with its owner.
template <typename Handle>
using TGdiObject = std::unique_ptr<std::remove_pointer_t<Handle>, TDeleteGdiObject>;

using TFont = TGdiObject<HFONT>;
