#pragma once
// RC4 keyed from the MD5 hash of a pass phrase, as the system's default full-RSA provider
// derives an RC4 key from a hash when no key length is asked for: 40 bits, that is the first
// 5 bytes of the hash followed by 11 zero bytes, used as a 16-byte RC4 key. Files written by
// earlier installations can only be read with exactly this key.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace platform {

using Rc4Key = std::array<std::uint8_t, 16>;

Rc4Key DeriveRc4KeyFromMd5(std::string_view passphrase);

// Encrypts or decrypts (RC4 is its own inverse) data in place, one stream from its first byte.
void ApplyRc4(const Rc4Key& key, std::uint8_t* data, std::size_t length);

}  // namespace platform
