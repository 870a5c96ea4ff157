#include "platform/ppp/RasNameRule.h"

namespace platform {

namespace {
bool IsControl(unsigned char c) {
    return c < 0x20 || c == 0x7f;
}
bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}
}  // namespace

bool IsValidPhonebookEntryName(std::string_view name) {
    if (name.empty() || name.size() > kRasMaxEntryName) return false;
    if (IsBlank(name.front()) || IsBlank(name.back())) return false;
    for (char c : name)
        if (IsControl(static_cast<unsigned char>(c)) || c == ']') return false;
    return true;
}

bool IsStorableValue(std::string_view value) {
    return value.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

}  // namespace platform
