/*
 * Turns byte counts and durations into display text. FormatByteCount works on the digits as text,
 * so commas can be placed by position, and the 64-bit form only supplies those digits.
 */
#include "common/Format.h"

#include <charconv>
#include <cstdio>
#include <limits>

namespace {
constexpr std::uint64_t kKiloThreshold = 1024ull * 1024ull * 1024ull;
}

bool FormatByteCount(std::string& out, std::string_view digits, bool addUnit, bool toKilo) {
    out.assign(digits);
    bool converted = false;
    if (toKilo) {
        std::uint64_t n = 0;
        auto r = std::from_chars(digits.data(), digits.data() + digits.size(), n);
        // On overflow from_chars leaves n at 0, which would pass for a small number; the maximum
        // forces the conversion.
        if (r.ec == std::errc::result_out_of_range) n = std::numeric_limits<std::uint64_t>::max();
        // 1073741824 stays in bytes, while 1073741825 becomes 1,048,576 kBytes.
        if (n > kKiloThreshold) {
            out = std::to_string(n / 1024);
            converted = true;
        }
    }
    // Works from the right: "1234567" gets commas at 4 and then 1, giving "1,234,567". The
    // position is signed so that short texts end the loop at once.
    for (std::ptrdiff_t pos = static_cast<std::ptrdiff_t>(out.size()) - 3; pos > 0; pos -= 3)
        out.insert(static_cast<std::size_t>(pos), 1, ',');
    if (addUnit) out += converted ? " kBytes" : " Bytes";
    return converted;
}

bool FormatByteCount64(std::string& out, std::uint64_t value, bool addUnit, bool toKilo) {
    return FormatByteCount(out, std::to_string(value), addUnit, toKilo);
}

std::string FormatConnectionTime(std::uint64_t milliseconds) {
    const std::uint64_t s = milliseconds / 1000;
    char buf[48];
    // 3661999 ms is 3661 s and gives "01:01:01".
    std::snprintf(buf, sizeof buf, "%02llu:%02u:%02u", static_cast<unsigned long long>(s / 3600),
                  static_cast<unsigned>(s / 60 % 60), static_cast<unsigned>(s % 60));
    return buf;
}
