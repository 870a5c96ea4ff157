#pragma once
// The utility's check of a whole-number field: digits only (no sign, no blank), then an
// inclusive range.
#include <string_view>

enum class IntegerFieldCheck {
    Valid,
    NotDigits,   // 187/188: a character other than 0-9
    OutOfRange,  // 189/190: below the minimum or above the maximum (an empty field counts as 0)
};

// value: the number when Valid. Digits beyond any int saturate, so they are out of range.
IntegerFieldCheck CheckIntegerField(std::string_view text, int minimum, int maximum, int& value);
