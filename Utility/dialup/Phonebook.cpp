#include "dialup/Phonebook.h"

#include <chrono>
#include <cstdio>

#include "dialup/DialupResults.h"
#include "dialup/EntryNameRule.h"
#include "dialup/ModemChoice.h"
#include "platform/base/AsciiCase.h"
#include "platform/files/DataFolder.h"
#include "platform/files/Ini.h"
#include "platform/ppp/RasDevices.h"
#include "platform/ppp/RasDialParams.h"
#include "platform/ppp/RasPhonebook.h"
#include "platform/ppp/RasResults.h"
#include "platform/process/Pause.h"

namespace {

// The phonebook's result as the number this side passes on.
constexpr int RasNumber(platform::RasResult result) {
    return static_cast<int>(result);
}

// The entry options the utility writes into new entries.
constexpr std::uint32_t kEntryOptions =
    platform::kRaseoIpHeaderCompression | platform::kRaseoRemoteDefaultGateway |
    platform::kRaseoModemLights | platform::kRaseoSwCompression |
    platform::kRaseoPreviewPhoneNumber | platform::kRaseoSharedPhoneNumbers |
    platform::kRaseoPreviewUserPw | platform::kRaseoShowDialingProgress;
static_assert(kEntryOptions == 0x05A00318);

constexpr int kEnumAttempts = 4;
constexpr auto kEnumRetryPause = std::chrono::milliseconds(200);  // at most 0.6 s in all

// Back to a single-link entry over its own device.
void MakeSingleLink(platform::RasEntry& e) {
    e.dwChannels = e.dwReserved1 = e.dwReserved2 = 0;
    e.dwSubEntries = e.dwDialMode = e.dwAlternateOffset = 0;
    e.guidId = {};
    e.subEntries.clear();
}

std::string DialString(int slotNumber) {
    char text[32];
    std::snprintf(text, sizeof text, "*99***%d#", slotNumber);
    return text;
}

}  // namespace

int Phonebook::Configure(const char* phonebookPath, const char* modemName) {
    path_ = phonebookPath ? phonebookPath : "";
    return SetModemName(modemName);
}

int Phonebook::SetModemName(const char* name) {
    modemName_ = name ? name : "";
    return DialupResult::Success;
}

int Phonebook::SelectModem(int acceptOtherModems) {
    std::vector<platform::RasDevInfo> devices;
    if (platform::RasEnumDevices(devices) != platform::RasResult::Success)
        return DialupResult::ModemNotFound;
    auto chosen = ChooseModem(devices, acceptOtherModems != 0);
    if (!chosen) return DialupResult::ModemNotFound;
    modemName_ = *chosen;
    return DialupResult::Success;
}

int Phonebook::ValidateEntryName(const std::string& name, bool checkCharacters) {
    if (name.empty()) return DialupResult::EntryNameEmpty;
    int rc = RasNumber(platform::RasValidateEntryName(path_, name));
    if (rc != RasNumber(platform::RasResult::Success) &&
        rc != RasNumber(platform::RasResult::CannotOpenPhonebook))
        return rc;
    return CheckEntryNameText(name, checkCharacters);
}

int Phonebook::CreatePhonebookEntry(const std::string& name, const std::string& user,
                                    const std::string& password, const std::string& phone) {
    int rc = ValidateEntryName(name, true);
    if (rc != 0) return rc;
    platform::RasEntry entry;
    entry.dwfOptions = kEntryOptions;
    entry.szDeviceType = "modem";
    entry.szDeviceName = modemName_;
    entry.dwfNetProtocols = platform::kRasnpIp;
    entry.dwFramingProtocol = platform::kRasfpPpp;
    rc = RasNumber(platform::RasSetEntryProperties(path_, name, entry));
    if (rc != 0) return rc;
    rc = RasNumber(platform::RasSetEntryDialParams(path_, {name, user, password}, false));
    if (rc != 0) {
        (void)platform::RasDeleteEntry(path_, name);  // it was new: leave no half entry
        return rc;
    }
    const int bindings = DisableNetBindings(name);
    (void)SetEntryPhoneNumber(name, phone);  // the number is optional; the entry stands
    return bindings != 0 ? DialupResult::NetBindingWriteFailed : DialupResult::Success;
}

int Phonebook::SetEntryPhoneNumber(const std::string& name, const std::string& phone) {
    platform::RasEntry entry;
    int rc = RasNumber(platform::RasGetEntryProperties(path_, name, entry));
    if (rc != 0 || entry.szLocalPhoneNumber == phone) return rc;
    entry.szLocalPhoneNumber = phone;
    MakeSingleLink(entry);
    return RasNumber(platform::RasSetEntryProperties(path_, name, entry));
}

int Phonebook::GetEntryPhoneNumber(const std::string& name, std::string& phone) {
    phone.clear();
    platform::RasEntry entry;
    int rc = RasNumber(platform::RasGetEntryProperties(path_, name, entry));
    if (rc == 0) phone = entry.szLocalPhoneNumber;
    return rc;
}

int Phonebook::SetDialCredentials(const std::string& name, const std::string& user,
                                  const std::string& password) {
    platform::RasDialParams params{name, {}, {}};
    bool saved = false;
    int rc = RasNumber(platform::RasGetEntryDialParams(path_, params, saved));
    if (rc != 0) return rc;
    params.szUserName = user;
    params.szPassword = password;
    return RasNumber(platform::RasSetEntryDialParams(path_, params, false));
}

int Phonebook::GetPhonebookEntry(const std::string& name, std::string& user, std::string& password,
                                 std::string& phone) {
    int rc = RasNumber(platform::RasValidateEntryName(path_, name));
    if (rc != RasNumber(platform::RasResult::AlreadyExists)) return rc;
    platform::RasDialParams params{name, {}, {}};
    bool saved = false;
    rc = RasNumber(platform::RasGetEntryDialParams(path_, params, saved));
    if (rc != 0) return rc;
    (void)GetEntryPhoneNumber(name, phone);  // no stored number: an empty one
    user = params.szUserName;
    password = params.szPassword;
    return DialupResult::Success;
}

int Phonebook::RepairEntry(const std::string& name, int slotNumber, const char* device) {
    const std::string wanted = device ? device : modemName_;
    platform::RasEntry entry;
    int rc = RasNumber(platform::RasGetEntryProperties(path_, name, entry));
    if (rc != 0) return rc;
    if (entry.dwSubEntries > 0 && slotNumber > 0) {
        entry.szLocalPhoneNumber = DialString(slotNumber);
        for (const auto& sub : entry.subEntries) {
            if (platform::BeginsWithNoCase(sub.szDeviceName, kCardModemName)) {
                entry.szLocalPhoneNumber = sub.szLocalPhoneNumber;
                break;
            }
        }
    }
    const bool multiLink = entry.dwSubEntries > 1;
    platform::RasDialParams params{name, {}, {}};
    if (multiLink) {
        bool saved = false;
        rc = RasNumber(platform::RasGetEntryDialParams(path_, params, saved));
        // A name the re-creation would refuse must not lose its entry to the deletion.
        if (rc == 0) rc = CheckEntryNameText(name, true);
        if (rc == 0) rc = RasNumber(platform::RasDeleteEntry(path_, name));
        if (rc == 0)
            rc = CreatePhonebookEntry(name, params.szUserName, params.szPassword,
                                      entry.szLocalPhoneNumber);
        if (rc != 0) return rc;
    }
    bool deviceChanged = false;
    if (entry.szDeviceName != wanted || multiLink) {
        MakeSingleLink(entry);
        entry.szDeviceName = wanted;
        rc = RasNumber(platform::RasSetEntryProperties(path_, name, entry));
        if (rc != 0) return rc;
        deviceChanged = true;
    }
    if (multiLink) {
        rc = RasNumber(platform::RasSetEntryDialParams(path_, params, false));
        if (rc != 0) return rc;
        return DialupResult::EntryRecreated;
    }
    return deviceChanged ? DialupResult::EntryDeviceChanged : DialupResult::Success;
}

int Phonebook::RenamePhonebookEntry(const std::string& oldName, const std::string& newName) {
    return RasNumber(platform::RasRenameEntry(path_, oldName, newName));
}

int Phonebook::DeletePhonebookEntry(const std::string& name) {
    return RasNumber(platform::RasDeleteEntry(path_, name));
}

int Phonebook::DeleteAllPhonebookEntries() {
    std::vector<std::string> names;
    // What cannot be listed or deleted stays; the table is empty either way.
    (void)platform::RasEnumEntries(path_, names);
    for (const auto& name : names) (void)platform::RasDeleteEntry(path_, name);
    return DialupResult::Success;
}

int Phonebook::EnumPhonebookEntries(std::vector<std::string>& names) {
    // The phonebook is replaced by a rename, so a listing never lags behind a change and an
    // empty or missing phonebook is believed at once. Only a read that failed is tried again,
    // for well under a second.
    for (int attempt = 1;; ++attempt) {
        const int rc = RasNumber(platform::RasEnumEntries(path_, names));
        if (rc == RasNumber(platform::RasResult::Success) || attempt == kEnumAttempts ||
            !platform::PathExists(path_))
            break;
        platform::PauseFor(kEnumRetryPause);
    }
    return DialupResult::Success;
}

int Phonebook::DisableNetBindings(const std::string& name) {
    for (const char* key : {"BindMsNetClient", "ms_msclient", "ms_server"})
        if (!platform::WritePrivateProfileString(name, key, "0", path_))
            return DialupResult::NetBindingWriteFailed;
    return DialupResult::Success;
}
