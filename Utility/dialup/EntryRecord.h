#pragma once
// One slot of the entry store: name (= phonebook entry name = APN), user name and password,
// 257 bytes each, NUL-terminated and zero-filled. The store file is the image of ten of them.
#include <array>
#include <cstddef>
#include <string_view>

struct EntryRecord {
    char name[257];
    char user[257];
    char password[257];
    bool operator==(const EntryRecord&) const = default;
};
static_assert(sizeof(EntryRecord) == 771, "the store file's record layout");

inline constexpr int kEntrySlots = 10;
using EntryTable = std::array<EntryRecord, kEntrySlots>;
inline constexpr std::size_t kStoreBytes = sizeof(EntryTable);
static_assert(kStoreBytes == 7710, "the store file is exactly ten records");

// Copies text into a field, zero-filled; text must be shorter than the field.
template <std::size_t N>
void SetEntryField(char (&field)[N], std::string_view text) {
    std::size_t n = text.size() < N ? text.size() : N - 1;
    for (std::size_t i = 0; i < N; ++i) field[i] = i < n ? text[i] : '\0';
}
