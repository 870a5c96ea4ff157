#pragma once
// Texts held in fixed byte buffers (tray tip, balloon) are cut on a character boundary: UTF-8
// bytes are counted, and a character is never split.
#include <string>
#include <string_view>

std::string CutUtf8(std::string_view text, std::size_t maxBytes);
