/*
 * Checks the length first, then stops at the first non-digit.
 */
#include "common/CodeRule.h"

bool IsValidCode(std::string_view code) {
    if (code.size() < 4 || code.size() > 8) return false;
    for (char c : code)
        if (c < '0' || c > '9') return false;
    return true;
}
