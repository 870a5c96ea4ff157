#pragma once
// Encryption of the entry store: one RC4 stream from byte 0 under the key derived from the MD5
// hash of the built-in pass phrase (platform/Rc4Md5.h). Both work in place and return Success
// (the stream cipher has no step that can fail; the result keeps the callers' checks).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "BuildSettings.h"
#include "dialup/DialupResults.h"

[[nodiscard]] DialupResult EncryptStoreBuffer(std::uint8_t* buffer, std::size_t length,
                                              std::string_view passphrase = ZR5KA_BUILD_PASSPHRASE);
[[nodiscard]] DialupResult DecryptStoreBuffer(std::uint8_t* buffer, std::size_t length,
                                              std::string_view passphrase = ZR5KA_BUILD_PASSPHRASE);
