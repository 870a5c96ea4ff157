#include "dialup/CDialupManager.h"

#include "dialup/DialupResults.h"
#include "dialup/EntryStoreImage.h"
#include "platform/FileAttributes.h"
#include "platform/FilePrefix.h"
#include "platform/RasDialParams.h"
#include "platform/RasPhonebook.h"
#include "platform/RasResults.h"
#include "platform/StagedFile.h"

namespace {

// A new store file may be replaced by every user of the machine, as the data folder is shared.
constexpr unsigned kStoreFileMode = 0666;

bool FitsField(const std::string& text) {
    return text.size() < sizeof(EntryRecord::user) && text.find('\0') == std::string::npos;
}

void FillRecord(EntryRecord& r, std::string_view name, std::string_view user,
                std::string_view password) {
    SetEntryField(r.name, name);
    SetEntryField(r.user, user);
    SetEntryField(r.password, password);
}

}  // namespace

int CDialupManager::Initialize(const char* storePath, const char* phonebookPath,
                               const char* modemName, int anyDevice) {
    Configure(anyDevice, phonebookPath, modemName);
    StorePath = storePath ? storePath : "";
    LoadEntries();
    return DialupResult::Success;
}

int CDialupManager::LoadEntries() {
    if (StorePath.empty()) return DialupResult::StoreFileError;
    std::string bytes;
    if (!platform::ReadFilePrefix(StorePath, kStoreBytes, bytes))
        return DialupResult::StoreFileError;
    return DecodeStoreImage(bytes, Entries, StorePassphrase);
}

int CDialupManager::StageStoreFile(platform::StagedFile& file) {
    if (StorePath.empty()) return DialupResult::StoreFileError;
    const std::string image = EncodeStoreImage(Entries, StorePassphrase);
    if (image.size() != kStoreBytes) return DialupResult::StoreFileError;
    if (!file.Stage(StorePath, image, kStoreFileMode, platform::StagedFile::Mode::KeepExisting))
        return DialupResult::StoreFileError;
    return DialupResult::Success;
}

int CDialupManager::SaveEntries() {
    platform::StagedFile file;
    int rc = StageStoreFile(file);
    if (rc != 0) return rc;
    if (!file.Commit()) return DialupResult::StoreFileError;
    platform::SetFileAttributesOf(StorePath, platform::kFileAttributeHidden);
    return DialupResult::Success;
}

std::string CDialupManager::EntryName(int slot) const {
    return slot >= 0 && slot < kEntrySlots ? Entries[slot].name : "";
}

std::string CDialupManager::EntryUserName(int slot) const {
    return slot >= 0 && slot < kEntrySlots ? Entries[slot].user : "";
}

std::string CDialupManager::EntryPassword(int slot) const {
    return slot >= 0 && slot < kEntrySlots ? Entries[slot].password : "";
}

int CDialupManager::FindEntrySlot(std::string_view name) const {
    if (name.empty()) return -1;
    for (int k = 0; k < kEntrySlots; ++k)
        if (name == Entries[k].name) return k;
    return -1;
}

int CDialupManager::ListEntrySlots(std::vector<std::string>& names) {
    std::vector<std::string> phonebook;
    EnumPhonebookEntries(phonebook);
    names.assign(kEntrySlots, std::string());
    for (const auto& name : phonebook) {
        int k = FindEntrySlot(name);
        if (k >= 0)
            names[k] = name;
        else
            platform::RasDeleteEntry(PhonebookPath, name);  // no record: not one of ours
    }
    return DialupResult::Success;
}

int CDialupManager::GetEntry(const std::string& name, std::string& user, std::string& password,
                             std::string& phone) {
    int rc = GetPhonebookEntry(name, user, password, phone);
    if (rc != 0) return rc;
    int k = FindEntrySlot(name);
    if (k >= 0) {  // the store wins over the phonebook's parameters
        user = Entries[k].user;
        password = Entries[k].password;
    }
    return DialupResult::Success;
}

int CDialupManager::CreateEntry(int slot, const std::string& name, const std::string& user,
                                const std::string& password, const std::string& phone) {
    if (slot < 0 || slot >= kEntrySlots || !FitsField(user) || !FitsField(password))
        return platform::kRasInvalidParameter;
    int rc = CreatePhonebookEntry(name, user, password, phone);
    if (rc != 0) return rc;
    const EntryRecord before = Entries[slot];
    FillRecord(Entries[slot], name, user, password);
    if (SaveEntries() != 0) {
        DeletePhonebookEntry(name);
        Entries[slot] = before;
        return DialupResult::StoreFileError;
    }
    return DialupResult::Success;
}

int CDialupManager::SetEntryCredentials(const std::string& name, const std::string& user,
                                        const std::string& password) {
    if (!FitsField(user) || !FitsField(password)) return platform::kRasInvalidParameter;
    platform::RasDialParams old{name, {}, {}};
    bool oldSaved = false;
    platform::RasGetEntryDialParams(PhonebookPath, old, oldSaved);
    int rc = SetDialCredentials(name, user, password);
    if (rc != 0) return rc;
    int k = FindEntrySlot(name);
    if (k < 0) return DialupResult::Success;
    const EntryRecord before = Entries[k];
    FillRecord(Entries[k], name, user, password);
    if (SaveEntries() != 0) {
        platform::RasSetEntryDialParams(PhonebookPath, old, !oldSaved);
        Entries[k] = before;
        return DialupResult::StoreFileError;
    }
    return DialupResult::Success;
}

int CDialupManager::RenameEntry(const std::string& oldName, const std::string& newName) {
    int rc = RenamePhonebookEntry(oldName, newName);
    if (rc != 0) return rc;
    int k = FindEntrySlot(oldName);
    if (k < 0) return DialupResult::Success;
    const EntryRecord before = Entries[k];
    SetEntryField(Entries[k].name, newName);
    if (SaveEntries() != 0) {
        RenamePhonebookEntry(newName, oldName);
        Entries[k] = before;
        return DialupResult::StoreFileError;
    }
    return DialupResult::Success;
}

int CDialupManager::DeleteEntry(const std::string& name) {
    // The store goes first here: a record whose save failed can simply be put back, a deleted
    // phonebook entry could not.
    int k = FindEntrySlot(name);
    if (k < 0) return DeletePhonebookEntry(name);
    const EntryRecord before = Entries[k];
    Entries[k] = EntryRecord{};
    if (SaveEntries() != 0) {
        Entries[k] = before;
        return DialupResult::StoreFileError;
    }
    int rc = DeletePhonebookEntry(name);
    if (rc != 0) {
        Entries[k] = before;
        SaveEntries();
    }
    return rc;
}

int CDialupManager::ResetEntries() {
    // Store first, as in DeleteEntry: a failed save leaves both as they were.
    const EntryTable before = Entries;
    Entries = EntryTable{};
    if (SaveEntries() != 0) {
        Entries = before;
        return DialupResult::StoreFileError;
    }
    DeleteAllPhonebookEntries();
    return DialupResult::Success;
}

int CDialupManager::DialEntry(const char* entryName, const char* userName, const char* password,
                              const char* phoneNumber, platform::MessageTarget* window) {
    const std::string name = entryName ? entryName : "";
    // The store wins over what the caller gave.
    if (const int slot = FindEntrySlot(name); slot >= 0) {
        const std::string user = EntryUserName(slot), pass = EntryPassword(slot);
        return StartDial(entryName, user.c_str(), pass.c_str(), phoneNumber, window);
    }
    return StartDial(entryName, userName, password, phoneNumber, window);
}
