#include "dialup/StoreCipher.h"

#include "platform/base/Rc4Md5.h"

DialupResult EncryptStoreBuffer(std::uint8_t* buffer, std::size_t length,
                                std::string_view passphrase) {
    platform::ApplyRc4(platform::DeriveRc4KeyFromMd5(passphrase), buffer, length);
    return DialupCode::Success;
}

DialupResult DecryptStoreBuffer(std::uint8_t* buffer, std::size_t length,
                                std::string_view passphrase) {
    platform::ApplyRc4(platform::DeriveRc4KeyFromMd5(passphrase), buffer, length);
    return DialupCode::Success;
}
