#include "dialup/DialupResultPrint.h"
#include "dialup/StoreCipher.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "BuildSettings.h"
#include "dialup/EntryRecord.h"
#include "platform/base/Rc4Md5.h"

namespace {

std::string Hex(const std::uint8_t* data, std::size_t n) {
    std::string out;
    // Two hex digits and the terminating zero that snprintf writes.
    char two[3];
    for (std::size_t i = 0; i < n; ++i) {
        std::snprintf(two, sizeof two, "%02x", data[i]);
        out += two;
    }
    return out;
}

// The key of stores written by earlier installations: 40 bits of MD5(pass phrase), then zeros.
constexpr platform::Rc4Key kBuildKey = {0xbb, 0x50, 0x08, 0x47, 0x42};

TEST(StoreKey, FirstFiveBytesOfTheMd5FollowedByZeros) {
    const platform::Rc4Key abc = platform::DeriveRc4KeyFromMd5("abc");  // 900150983cd24fb0...
    EXPECT_EQ(Hex(abc.data(), abc.size()), "900150983c0000000000000000000000");
    const platform::Rc4Key build = platform::DeriveRc4KeyFromMd5(ZR5KA_BUILD_PASSPHRASE);
    EXPECT_EQ(build, kBuildKey) << "stores of earlier installations would not open";
}

TEST(StoreCipher, TenEmptyRecordsKnownAnswer) {
    std::vector<std::uint8_t> store(kStoreBytes, 0);
    ASSERT_EQ(EncryptStoreBuffer(store.data(), store.size()), DialupCode::Success);
    EXPECT_EQ(Hex(store.data(), 16), "c20d939e5c253ef376490554c1c342b4");
    std::vector<std::uint8_t> direct(kStoreBytes, 0);
    platform::ApplyRc4(kBuildKey, direct.data(), direct.size());
    EXPECT_EQ(direct, store);  // one stream over all 7710 bytes
    ASSERT_EQ(DecryptStoreBuffer(store.data(), store.size()), DialupCode::Success);
    EXPECT_EQ(store, std::vector<std::uint8_t>(kStoreBytes, 0));
}

TEST(StoreCipher, APrefixDecryptsLikeTheWhole) {
    std::vector<std::uint8_t> plain(kStoreBytes);
    for (std::size_t i = 0; i < plain.size(); ++i) plain[i] = static_cast<std::uint8_t>(i * 7);
    std::vector<std::uint8_t> cipher = plain;
    ASSERT_EQ(EncryptStoreBuffer(cipher.data(), cipher.size()), DialupCode::Success);
    std::vector<std::uint8_t> prefix(cipher.begin(), cipher.begin() + 1000);
    ASSERT_EQ(DecryptStoreBuffer(prefix.data(), prefix.size()), DialupCode::Success);
    EXPECT_TRUE(std::equal(prefix.begin(), prefix.end(), plain.begin()));
    std::vector<std::uint8_t> other = plain;
    ASSERT_EQ(EncryptStoreBuffer(other.data(), other.size(), "OTHERPW"), DialupCode::Success);
    EXPECT_NE(other, cipher);
}

}  // namespace
