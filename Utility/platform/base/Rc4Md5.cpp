#include "platform/base/Rc4Md5.h"

#include <nettle/arcfour.h>
#include <nettle/md5.h>

#include <algorithm>

namespace platform {

namespace {
constexpr std::size_t kDerivedKeyBytes = 5;  // 40 bits
}

Rc4Key DeriveRc4KeyFromMd5(std::string_view passphrase) {
    md5_ctx md5;
    md5_init(&md5);
    md5_update(&md5, passphrase.size(), reinterpret_cast<const std::uint8_t*>(passphrase.data()));
    std::uint8_t digest[MD5_DIGEST_SIZE];
    md5_digest(&md5, sizeof digest, digest);
    Rc4Key key{};
    std::copy_n(digest, kDerivedKeyBytes, key.begin());
    return key;
}

void ApplyRc4(const Rc4Key& key, std::uint8_t* data, std::size_t length) {
    arcfour_ctx rc4;
    arcfour_set_key(&rc4, key.size(), key.data());
    arcfour_crypt(&rc4, length, data, data);
}

}  // namespace platform
