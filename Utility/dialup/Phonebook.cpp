#include "dialup/Phonebook.h"

#include <sys/stat.h>

#include <chrono>
#include <cstdio>

#include "dialup/EntryNameRule.h"
#include "dialup/ModemChoice.h"
#include "dialup/PhonebookText.h"
#include "platform/base/AsciiCase.h"
#include "platform/files/DataFolder.h"
#include "platform/files/FileIo.h"
#include "platform/files/KeepAside.h"
#include "platform/files/Ini.h"
#include "platform/ppp/RasDevices.h"
#include "platform/ppp/RasDialParams.h"
#include "platform/ppp/RasPhonebook.h"
#include "platform/process/Pause.h"

namespace {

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

DialupResult Phonebook::Configure(const char* phonebookPath, const char* modemName) {
    path_ = phonebookPath ? phonebookPath : "";
    lock_.SetPath(EntryLock::PathFor(path_));
    return SetModemName(modemName);
}

bool Phonebook::KeepAsideIfDamaged() {
    if (path_.empty()) return false;
    struct stat st {};
    if (::lstat(path_.c_str(), &st) != 0) return false;  // none yet, or a folder we cannot see
    bool damaged = !S_ISREG(st.st_mode) || static_cast<unsigned long long>(st.st_size) >
                                                platform::kMaxProfileBytes;
    if (!damaged) {
        std::string text;
        switch (platform::ReadWholeFile(path_, text, platform::kMaxProfileBytes)) {
        case platform::ReadStatus::Ok:
            damaged = !IsWholePhonebookText(text);
            break;
        case platform::ReadStatus::NotRegular:
        case platform::ReadStatus::TooLarge:
            damaged = true;  // replaced meanwhile by something that is not a phonebook
            break;
        case platform::ReadStatus::Missing:
        case platform::ReadStatus::Failed:
            break;  // gone meanwhile, or another user's file that this one may not read
        }
    }
    std::string keptAs;
    if (!damaged || !platform::KeepAside(path_, keptAs)) return false;
    keptAside_ = keptAs;
    return true;
}

DialupResult Phonebook::SetModemName(const char* name) {
    modemName_ = name ? name : "";
    return DialupCode::Success;
}

DialupResult Phonebook::SelectModem(int acceptOtherModems) {
    std::vector<platform::RasDevInfo> devices;
    if (!FromRas(platform::RasEnumDevices(devices)).IsSuccess()) return DialupCode::ModemNotFound;
    auto chosen = ChooseModem(devices, acceptOtherModems != 0);
    if (!chosen) return DialupCode::ModemNotFound;
    modemName_ = *chosen;
    return DialupCode::Success;
}

DialupResult Phonebook::ValidateEntryName(const std::string& name, bool checkCharacters) {
    if (name.empty()) return DialupCode::EntryNameEmpty;
    // A phonebook not written yet holds no name the new one could clash with.
    const DialupResult rc = FromRas(platform::RasValidateEntryName(path_, name));
    if (!rc.IsSuccess() && rc != platform::RasResult::CannotOpenPhonebook) return rc;
    return CheckEntryNameText(name, checkCharacters);
}

DialupResult Phonebook::CreatePhonebookEntry(const std::string& name, const std::string& user,
                                             const std::string& password,
                                             const std::string& phone) {
    const EntryLockTurn turn(lock_);
    if (!turn.Result().IsSuccess()) return turn.Result();
    DialupResult rc = ValidateEntryName(name, true);
    if (!rc.IsSuccess()) return rc;
    platform::RasEntry entry;
    entry.dwfOptions = kEntryOptions;
    entry.szDeviceType = "modem";
    entry.szDeviceName = modemName_;
    entry.dwfNetProtocols = platform::kRasnpIp;
    entry.dwFramingProtocol = platform::kRasfpPpp;
    // The number in the first write, so that an entry cut off after it dials its slot already;
    // one that cannot be stored is left out, as below.
    entry.szLocalPhoneNumber = phone;
    if (!platform::IsStorableEntry(entry)) entry.szLocalPhoneNumber.clear();
    rc = FromRas(platform::RasSetEntryProperties(path_, name, entry));
    if (!rc.IsSuccess()) return rc;
    rc = FromRas(platform::RasSetEntryDialParams(path_, {name, user, password}, false));
    if (!rc.IsSuccess()) {
        (void)platform::RasDeleteEntry(path_, name);  // it was new: leave no half entry
        return rc;
    }
    const DialupResult bindings = DisableNetBindings(name);
    (void)SetEntryPhoneNumber(name, phone);  // the number is optional; the entry stands
    return bindings.IsSuccess() ? DialupCode::Success : DialupCode::NetBindingWriteFailed;
}

DialupResult Phonebook::SetEntryPhoneNumber(const std::string& name, const std::string& phone) {
    const EntryLockTurn turn(lock_);
    if (!turn.Result().IsSuccess()) return turn.Result();
    platform::RasEntry entry;
    const DialupResult rc = FromRas(platform::RasGetEntryProperties(path_, name, entry));
    if (!rc.IsSuccess() || entry.szLocalPhoneNumber == phone) return rc;
    entry.szLocalPhoneNumber = phone;
    MakeSingleLink(entry);
    return FromRas(platform::RasSetEntryProperties(path_, name, entry));
}

DialupResult Phonebook::GetEntryPhoneNumber(const std::string& name, std::string& phone) {
    phone.clear();
    platform::RasEntry entry;
    const DialupResult rc = FromRas(platform::RasGetEntryProperties(path_, name, entry));
    if (rc.IsSuccess()) phone = entry.szLocalPhoneNumber;
    return rc;
}

DialupResult Phonebook::SetDialCredentials(const std::string& name, const std::string& user,
                                           const std::string& password) {
    const EntryLockTurn turn(lock_);
    if (!turn.Result().IsSuccess()) return turn.Result();
    platform::RasDialParams params{name, {}, {}};
    bool saved = false;
    const DialupResult rc = FromRas(platform::RasGetEntryDialParams(path_, params, saved));
    if (!rc.IsSuccess()) return rc;
    params.szUserName = user;
    params.szPassword = password;
    return FromRas(platform::RasSetEntryDialParams(path_, params, false));
}

DialupResult Phonebook::GetPhonebookEntry(const std::string& name, std::string& user,
                                          std::string& password, std::string& phone) {
    // The phonebook's lookup succeeds for a name it does not hold: nothing to read then.
    DialupResult rc = FromRas(platform::RasValidateEntryName(path_, name));
    if (rc != platform::RasResult::AlreadyExists) return rc;
    platform::RasDialParams params{name, {}, {}};
    bool saved = false;
    rc = FromRas(platform::RasGetEntryDialParams(path_, params, saved));
    if (!rc.IsSuccess()) return rc;
    (void)GetEntryPhoneNumber(name, phone);  // no stored number: an empty one
    user = params.szUserName;
    password = params.szPassword;
    return DialupCode::Success;
}

DialupResult Phonebook::RepairEntry(const std::string& name, int slotNumber, const char* device) {
    const EntryLockTurn turn(lock_);
    if (!turn.Result().IsSuccess()) return turn.Result();
    const std::string wanted = device ? device : modemName_;
    platform::RasEntry entry;
    DialupResult rc = FromRas(platform::RasGetEntryProperties(path_, name, entry));
    if (!rc.IsSuccess()) return rc;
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
        rc = FromRas(platform::RasGetEntryDialParams(path_, params, saved));
        // A name the re-creation would refuse must not lose its entry to the deletion.
        if (rc.IsSuccess()) rc = CheckEntryNameText(name, true);
        if (rc.IsSuccess()) rc = FromRas(platform::RasDeleteEntry(path_, name));
        if (rc.IsSuccess())
            rc = CreatePhonebookEntry(name, params.szUserName, params.szPassword,
                                      entry.szLocalPhoneNumber);
        if (!rc.IsSuccess()) return rc;
    }
    bool deviceChanged = false;
    if (entry.szDeviceName != wanted || multiLink) {
        MakeSingleLink(entry);
        entry.szDeviceName = wanted;
        rc = FromRas(platform::RasSetEntryProperties(path_, name, entry));
        if (!rc.IsSuccess()) return rc;
        deviceChanged = true;
    }
    if (multiLink) {
        rc = FromRas(platform::RasSetEntryDialParams(path_, params, false));
        if (!rc.IsSuccess()) return rc;
        return DialupCode::EntryRecreated;
    }
    return deviceChanged ? DialupCode::EntryDeviceChanged : DialupCode::Success;
}

DialupResult Phonebook::RenamePhonebookEntry(const std::string& oldName,
                                             const std::string& newName) {
    const EntryLockTurn turn(lock_);
    if (!turn.Result().IsSuccess()) return turn.Result();
    return FromRas(platform::RasRenameEntry(path_, oldName, newName));
}

DialupResult Phonebook::DeletePhonebookEntry(const std::string& name) {
    const EntryLockTurn turn(lock_);
    if (!turn.Result().IsSuccess()) return turn.Result();
    return FromRas(platform::RasDeleteEntry(path_, name));
}

void Phonebook::DeleteAllPhonebookEntries() {
    const EntryLockTurn turn(lock_);
    if (!turn.Result().IsSuccess()) return;  // nothing deleted; the listing removes them later
    std::vector<std::string> names;
    // What cannot be listed or deleted stays; the table is empty either way.
    (void)platform::RasEnumEntries(path_, names);
    for (const auto& name : names) (void)platform::RasDeleteEntry(path_, name);
}

std::vector<std::string> Phonebook::EnumPhonebookEntries() {
    // The phonebook is replaced by a rename, so a listing never lags behind a change and an
    // empty or missing phonebook is believed at once. Only a read that failed is tried again,
    // for well under a second.
    std::vector<std::string> names;
    for (int attempt = 1;; ++attempt) {
        const DialupResult rc = FromRas(platform::RasEnumEntries(path_, names));
        if (rc.IsSuccess() || attempt == kEnumAttempts || !platform::PathExists(path_)) break;
        platform::PauseFor(kEnumRetryPause);
    }
    return names;
}

DialupResult Phonebook::DisableNetBindings(const std::string& name) {
    const EntryLockTurn turn(lock_);
    if (!turn.Result().IsSuccess()) return turn.Result();
    for (const char* key : {"BindMsNetClient", "ms_msclient", "ms_server"})
        if (!platform::WritePrivateProfileString(name, key, "0", path_))
            return DialupCode::NetBindingWriteFailed;
    return DialupCode::Success;
}

bool RepairChangedEntry(const DialupResult& repair) {
    return repair == DialupCode::EntryRecreated || repair == DialupCode::EntryDeviceChanged;
}
