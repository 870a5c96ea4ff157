#include "dialup/StoreCipher.h"

#include "platform/base/Rc4Md5.h"

int EncryptStoreBuffer(std::uint8_t* buffer, std::size_t length, std::string_view passphrase) {
    platform::ApplyRc4(platform::DeriveRc4KeyFromMd5(passphrase), buffer, length);
    return 0;
}

int DecryptStoreBuffer(std::uint8_t* buffer, std::size_t length, std::string_view passphrase) {
    platform::ApplyRc4(platform::DeriveRc4KeyFromMd5(passphrase), buffer, length);
    return 0;
}
