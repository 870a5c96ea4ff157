#include "dialup/EntryStoreImage.h"

#include <cstdint>
#include <cstring>

#include "dialup/StoreCipher.h"

namespace {

// Everything after a field's first NUL is zero, as every save writes it.
template <std::size_t N>
bool IsZeroFilled(const char (&field)[N]) {
    // For the text "abc", i stops at 3 and bytes 3 to 256 must be zero. A field without a NUL
    // leaves i at N and passes, which is why HasTerminators is needed as well.
    std::size_t i = 0;
    while (i < N && field[i] != '\0') ++i;
    for (; i < N; ++i)
        if (field[i] != '\0') return false;
    return true;
}

}  // namespace

bool HasTerminators(const EntryTable& table) {
    for (const EntryRecord& r : table)
        if (r.name[256] != 0 || r.user[256] != 0 || r.password[256] != 0) return false;
    return true;
}

bool IsWellFormed(const EntryTable& table) {
    for (const EntryRecord& r : table)
        if (!IsZeroFilled(r.name) || !IsZeroFilled(r.user) || !IsZeroFilled(r.password))
            return false;
    return true;
}

DialupResult DecodeStoreImage(std::string_view fileBytes, EntryTable& table,
                              std::string_view passphrase) {
    auto* bytes = reinterpret_cast<std::uint8_t*>(table.data());
    // Saves write the whole image at once, so any other length is damage, not an older store.
    if (fileBytes.size() != kStoreBytes) {
        std::memset(bytes, 0, kStoreBytes);
        return DialupCode::StoreDamaged;
    }
    std::memcpy(bytes, fileBytes.data(), kStoreBytes);
    if (!DecryptStoreBuffer(bytes, kStoreBytes, passphrase).IsSuccess() || !HasTerminators(table) ||
        !IsWellFormed(table)) {
        std::memset(bytes, 0, kStoreBytes);
        return DialupCode::StoreDamaged;
    }
    return DialupCode::Success;
}

std::string EncodeStoreImage(const EntryTable& table, std::string_view passphrase) {
    std::string image(reinterpret_cast<const char*>(table.data()), kStoreBytes);
    if (!EncryptStoreBuffer(reinterpret_cast<std::uint8_t*>(image.data()), image.size(), passphrase)
             .IsSuccess())
        return {};
    return image;
}
