#include "dialup/EntryStoreImage.h"

#include <cstdint>
#include <cstring>

#include "dialup/DialupResults.h"
#include "dialup/StoreCipher.h"

bool HasTerminators(const EntryTable& table) {
    for (const EntryRecord& r : table)
        if (r.name[256] != 0 || r.user[256] != 0 || r.password[256] != 0) return false;
    return true;
}

int DecodeStoreImage(std::string_view fileBytes, EntryTable& table, std::string_view passphrase) {
    const std::size_t n = fileBytes.size() < kStoreBytes ? fileBytes.size() : kStoreBytes;
    auto* bytes = reinterpret_cast<std::uint8_t*>(table.data());
    std::memcpy(bytes, fileBytes.data(), n);
    if (DecryptStoreBuffer(bytes, n, passphrase) != 0 || !HasTerminators(table)) {
        std::memset(bytes, 0, kStoreBytes);
        return DialupResult::StoreDamaged;
    }
    return DialupResult::Success;
}

std::string EncodeStoreImage(const EntryTable& table, std::string_view passphrase) {
    std::string image(reinterpret_cast<const char*>(table.data()), kStoreBytes);
    if (EncryptStoreBuffer(reinterpret_cast<std::uint8_t*>(image.data()), image.size(),
                           passphrase) != 0)
        return {};
    return image;
}
