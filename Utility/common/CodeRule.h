#pragma once
// The form of a PIN or PUK as the card takes it.
#include <string_view>

// 4 to 8 bytes, every one of them an ASCII digit. A code with a blank, a full-width digit or
// any other character fails.
bool IsValidCode(std::string_view code);
