#include "platform/ppp/RasDialParams.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>

#include "BuildSettings.h"
#include "platform/files/Ini.h"
#include "platform/files/IniSections.h"
#include "platform/files/PrivateFile.h"
#include "platform/base/Rc4Md5.h"
#include "platform/ppp/RasEntry.h"
#include "platform/ppp/RasNameRule.h"
#include "platform/ppp/RasPhonebook.h"
#include "platform/ppp/RasResults.h"

namespace platform {

namespace {

constexpr std::string_view kUserName = "UserName";
constexpr std::string_view kPassword = "Password";

// The password as stored: RC4 under the built-in key, as hex digits.
std::string SealPassword(std::string_view password) {
    std::string bytes(password);
    ApplyRc4(DeriveRc4KeyFromMd5(ZR5KA_BUILD_PASSPHRASE),
             reinterpret_cast<std::uint8_t*>(bytes.data()), bytes.size());
    std::string hex;
    char two[3];
    for (unsigned char c : bytes) {
        std::snprintf(two, sizeof two, "%02x", c);
        hex.append(two);
    }
    return hex;
}

std::string OpenPassword(std::string_view hex) {
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    if (hex.size() % 2 != 0 || hex.size() / 2 > kRasMaxPassword) return {};
    std::string bytes;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        int hi = nibble(hex[i]), lo = nibble(hex[i + 1]);
        if (hi < 0 || lo < 0) return {};
        bytes.push_back(static_cast<char>(hi * 16 + lo));
    }
    ApplyRc4(DeriveRc4KeyFromMd5(ZR5KA_BUILD_PASSPHRASE),
             reinterpret_cast<std::uint8_t*>(bytes.data()), bytes.size());
    return bytes;
}

std::string LoadCredentials(const std::string& phonebook) {
    std::string text;
    ReadPrivateFile(RasDialParamsPath(phonebook), text, kMaxProfileBytes);
    return text;  // untrusted or unreadable: as if there were none
}

// The entry must exist in the phonebook before it can have parameters.
RasResult CheckEntry(const std::string& phonebook, std::string_view name) {
    RasResult rc = RasValidateEntryName(phonebook, name);
    if (rc == RasResult::AlreadyExists) return RasResult::Success;
    return rc == RasResult::Success ? RasResult::CannotFindEntry : rc;
}

}  // namespace

std::string RasDialParamsPath(const std::string& phonebook) {
    return phonebook + "." + std::to_string(::geteuid()) + ".cred";
}

RasResult RasGetEntryDialParams(const std::string& phonebook, RasDialParams& params,
                                bool& passwordSaved) {
    RasResult rc = CheckEntry(phonebook, params.szEntryName);
    if (rc != RasResult::Success) return rc;
    const std::string text = LoadCredentials(phonebook);
    params.szUserName = IniFind(text, params.szEntryName, kUserName).value_or("");
    auto sealed = IniFind(text, params.szEntryName, kPassword);
    passwordSaved = sealed.has_value();
    params.szPassword = sealed ? OpenPassword(*sealed) : std::string();
    return RasResult::Success;
}

RasResult RasSetEntryDialParams(const std::string& phonebook, const RasDialParams& params,
                                bool removePassword) {
    RasResult rc = CheckEntry(phonebook, params.szEntryName);
    if (rc != RasResult::Success) return rc;
    if (params.szUserName.size() > kRasMaxUserName || params.szPassword.size() > kRasMaxPassword ||
        !IsStorableValue(params.szUserName) || params.szPassword.find('\0') != std::string::npos)
        return RasResult::InvalidParameter;
    const std::string text = LoadCredentials(phonebook);
    const std::string eol = IniLineEnding(text);
    std::string body = std::string(kUserName) + "=" + IniQuotedValue(params.szUserName) + eol;
    if (!removePassword)
        body += std::string(kPassword) + "=" + SealPassword(params.szPassword) + eol;
    const std::string updated =
        IniWithSectionBody(IniWithoutSection(text, params.szEntryName), params.szEntryName, body);
    return WritePrivateFile(RasDialParamsPath(phonebook), updated)
               ? RasResult::Success
               : RasResult::CannotWritePhonebook;
}

void RenameEntryDialParams(const std::string& phonebook, std::string_view oldName,
                           std::string_view newName) {
    const std::string text = LoadCredentials(phonebook);
    if (!IniSectionBody(text, oldName)) return;
    // Parameters left under the new name by another user's session are not this entry's.
    const std::string rest =
        IniSameSectionName(oldName, newName) ? text : IniWithoutSection(text, newName);
    WritePrivateFile(RasDialParamsPath(phonebook), IniWithSectionRenamed(rest, oldName, newName));
}

void ForgetEntryDialParams(const std::string& phonebook, std::string_view name) {
    const std::string text = LoadCredentials(phonebook);
    if (!IniSectionBody(text, name)) return;
    WritePrivateFile(RasDialParamsPath(phonebook), IniWithoutSection(text, name));
}

std::vector<std::string> RasDialParamsEntryNames(const std::string& phonebook) {
    return IniSectionNames(LoadCredentials(phonebook));
}

}  // namespace platform
