// SPDX-License-Identifier: MIT
// Decimal text of unsigned integers written straight into a caller's buffer: no
// allocation, two digits per step. This sits on the hot path of the coordinate file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace conversion {

// The longest decimal form of a 64-bit value.
inline constexpr std::size_t kMaxDecimalLength = 20;

inline int CountDecimalDigits(std::uint64_t value) {
    int count = 1;
    for (;;) {
        if (value < 10) return count;
        if (value < 100) return count + 1;
        if (value < 1000) return count + 2;
        if (value < 10000) return count + 3;
        value /= 10000U;
        count += 4;
    }
}

// Writes `value` in decimal, no sign, no leading zeros, at `out` and returns the end
// of what it wrote. `out` must have room for kMaxDecimalLength bytes.
inline char* WriteDecimal(char* out, std::uint64_t value) {
    static constexpr char kDigitPairs[] =
        "00010203040506070809"
        "10111213141516171819"
        "20212223242526272829"
        "30313233343536373839"
        "40414243444546474849"
        "50515253545556575859"
        "60616263646566676869"
        "70717273747576777879"
        "80818283848586878889"
        "90919293949596979899";
    char* const end = out + CountDecimalDigits(value);
    char* cursor = end;
    while (value >= 100) {
        cursor -= 2;
        std::memcpy(cursor, &kDigitPairs[(value % 100) * 2], 2);
        value /= 100;
    }
    if (value < 10) {
        *--cursor = static_cast<char>('0' + value);
    } else {
        cursor -= 2;
        std::memcpy(cursor, &kDigitPairs[value * 2], 2);
    }
    return end;
}

}  // namespace conversion
