#include "windows/rules/IntegerField.h"

#include <climits>

IntegerFieldCheck CheckIntegerField(std::string_view text, int minimum, int maximum, int& value) {
    long long n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return IntegerFieldCheck::NotDigits;
        if (n <= INT_MAX) n = n * 10 + (c - '0');
    }
    if (n < minimum || n > maximum) return IntegerFieldCheck::OutOfRange;
    value = static_cast<int>(n);
    return IntegerFieldCheck::Valid;
}
