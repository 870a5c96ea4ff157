#include "dialup/EntryStore.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "dialup/EntryStoreImage.h"
#include "dialup/EntryTurn.h"
#include "platform/files/FileAttributes.h"
#include "platform/files/FileIo.h"
#include "platform/files/IniSections.h"
#include "platform/ppp/RasNameRule.h"
#include "platform/files/KeepAside.h"
#include "platform/ppp/RasDialParams.h"
#include "platform/ppp/RasPhonebook.h"
#include "platform/files/StagedFile.h"

namespace {

// The store holds every entry's password: shared with those who may dial (the data folder's
// group), closed to every other user.
constexpr unsigned kStoreFileMode = 0660;

std::string SlotDialString(int slot) {
    char text[32];
    std::snprintf(text, sizeof text, "*99***%d#", slot + 1);
    return text;
}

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

void EntryStore::Initialize(const char* storePath, const char* phonebookPath,
                            const char* modemName) {
    (void)phonebook_.Configure(phonebookPath, modemName);  // a later call reports what is wrong
    storePath_ = storePath ? storePath : "";
    storeStamp_.reset();
    // A missing or damaged store starts empty. Without the turn (another process kept it all the
    // while) the store is read all the same: a save of ours takes the turn again.
    const EntryTurn turn(*this);
    if (!turn.Taken()) (void)LoadEntries();
}

EntryStore::FileStamp EntryStore::StampOf(const std::string& path) {
    struct stat st {};
    if (path.empty() || ::lstat(path.c_str(), &st) != 0) return {};
    const auto ns = [](const struct timespec& t) {
        return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
    };
    return {true, static_cast<unsigned long long>(st.st_dev),
            static_cast<unsigned long long>(st.st_ino), static_cast<long long>(st.st_size),
            ns(st.st_ctim), ns(st.st_mtim)};
}

void EntryStore::CatchUp() {
    const bool keptAside = phonebook_.KeepAsideIfDamaged();  // said by StoreProblem
    // A store that cannot be read leaves the table as this process knew it, as at the start.
    if (!storeStamp_ || !(*storeStamp_ == StampOf(storePath_))) (void)LoadEntries();
    // At once, so that the operation this turn is for finds the entries it names.
    if (keptAside && storeState_ == StoreState::Clean)
        for (int k = 0; k < kEntrySlots; ++k) (void)RemakePhonebookEntry(k);
}

bool EntryStore::RemakePhonebookEntry(int slot) {
    const EntryRecord& r = entries_[slot];
    if (r.name[0] == '\0') return false;
    if (platform::RasValidateEntryName(phonebook_.Path(), r.name) ==
        platform::RasResult::AlreadyExists)
        return true;
    return phonebook_.CreatePhonebookEntry(r.name, r.user, r.password, SlotDialString(slot))
        .IsSuccess();
}

DialupResult EntryStore::LoadEntries() {
    storeKeptAside_.clear();
    if (storePath_.empty()) {
        storeState_ = StoreState::NotLoaded;
        return DialupCode::StoreFileError;
    }
    // Taken before the read: a file replaced meanwhile reads as changed at the next turn.
    storeStamp_ = StampOf(storePath_);
    std::string bytes;
    // One byte more than a store holds, so that a longer file is seen as such.
    switch (platform::ReadWholeFile(storePath_, bytes, kStoreBytes + 1)) {
    case platform::ReadStatus::Ok:
        break;
    case platform::ReadStatus::Missing:
        storeState_ = StoreState::Missing;
        return DialupCode::StoreFileError;
    case platform::ReadStatus::NotRegular:
    case platform::ReadStatus::TooLarge:
        bytes.clear();  // damaged, whatever it holds
        break;
    case platform::ReadStatus::Failed:
        // Most likely another user's file that this one may not read: it is left where it is,
        // and no save of ours replaces it.
        storeState_ = StoreState::Unreadable;
        return DialupCode::StoreFileError;
    }
    const DialupResult rc = DecodeStoreImage(bytes, entries_, passphrase_);
    if (rc.IsSuccess()) {
        storeState_ = StoreState::Clean;
        return rc;
    }
    // Kept under another name for whoever wants to look at it; the next save starts afresh.
    storeState_ = StoreState::Damaged;
    platform::KeepAside(storePath_, storeKeptAside_);
    storeStamp_ = StampOf(storePath_);
    return rc;
}

DialupResult EntryStore::StageStoreFile(platform::StagedFile& file) {
    if (storePath_.empty()) return DialupCode::StoreFileError;
    const std::string image = EncodeStoreImage(entries_, passphrase_);
    if (image.size() != kStoreBytes) return DialupCode::StoreFileError;
    if (!file.Stage(storePath_, image, kStoreFileMode, platform::StagedFile::Mode::KeepExisting))
        return DialupCode::StoreFileError;
    return DialupCode::Success;
}

DialupResult EntryStore::SaveEntries() {
    // The lock only: reading the store again here would lose the change being saved.
    const EntryLockTurn turn(phonebook_.Lock());
    if (!turn.Result().IsSuccess()) return turn.Result();
    // Never rename over a store that this user could not read, nor one it may not change.
    if (storeState_ == StoreState::Unreadable) return DialupCode::StoreFileError;
    if (::faccessat(AT_FDCWD, storePath_.c_str(), R_OK | W_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) !=
            0 &&
        errno != ENOENT)
        return DialupCode::StoreFileError;
    platform::StagedFile file;
    if (const DialupResult rc = StageStoreFile(file); !rc.IsSuccess()) return rc;
    if (!file.Commit()) return DialupCode::StoreFileError;
    storeStamp_ = StampOf(storePath_);
    if (storeState_ == StoreState::Missing || storeState_ == StoreState::NotLoaded)
        storeState_ = StoreState::Clean;  // the first store: its content is what we wrote
    platform::SetFileAttributesOf(storePath_, platform::kFileAttributeHidden);
    return DialupCode::Success;
}

std::string EntryStore::EntryName(int slot) const {
    return slot >= 0 && slot < kEntrySlots ? entries_[slot].name : "";
}

std::string EntryStore::EntryUserName(int slot) const {
    return slot >= 0 && slot < kEntrySlots ? entries_[slot].user : "";
}

std::string EntryStore::EntryPassword(int slot) const {
    return slot >= 0 && slot < kEntrySlots ? entries_[slot].password : "";
}

int EntryStore::FindEntrySlot(std::string_view name) const {
    if (name.empty()) return -1;
    for (int k = 0; k < kEntrySlots; ++k)
        if (name == entries_[k].name) return k;
    return -1;
}

std::vector<std::string> EntryStore::ListEntrySlots() {
    const EntryTurn turn(*this);
    const std::vector<std::string> phonebook = phonebook_.EnumPhonebookEntries();
    std::vector<std::string> names(kEntrySlots);
    // Only a store that loaded, or that this process wrote, tells what is ours: with none, or
    // one that could not be read or was damaged (and is now kept aside), nothing is removed.
    // Nor is anything changed outside the turn, where another process may be half-way.
    const bool storeKnown = storeState_ == StoreState::Clean && turn.Taken();
    for (const auto& name : phonebook) {
        if (const int k = FindEntrySlot(name); k >= 0) {
            names[k] = name;
            continue;
        }
        if (!storeKnown) continue;
        const std::string renamed = RenameCutOff(name, phonebook);
        if (renamed.empty())
            (void)platform::RasDeleteEntry(phonebook_.Path(), name);  // no record: not one of ours
        else if (phonebook_.RenamePhonebookEntry(name, renamed).IsSuccess())
            names[FindEntrySlot(renamed)] = renamed;
    }
    // A record whose phonebook entry is gone (a damaged phonebook kept aside) holds its slot
    // all the same, as creating into it would say; its entry is made again from the record.
    for (int k = 0; k < kEntrySlots; ++k) {
        const std::string record = entries_[k].name;
        if (record.empty() || !names[k].empty()) continue;
        if (storeKnown) (void)RemakePhonebookEntry(k);  // listed as taken either way
        names[k] = record;
    }
    if (storeKnown) DropStaleCredentials();
    return names;
}

void EntryStore::DropStaleCredentials() {
    // What a kill between the store's save and the credentials' cleanup left behind.
    for (const std::string& name : platform::RasDialParamsEntryNames(phonebook_.Path())) {
        bool held = false;
        for (const EntryRecord& record : entries_)
            held = held || (record.name[0] != '\0' &&
                            platform::IniSameSectionName(record.name, name));
        if (!held) platform::ForgetEntryDialParams(phonebook_.Path(), name);
    }
}

DialupResult EntryStore::ValidateRename(const std::string& oldName,
                                        const std::string& newName) const {
    // The phonebook's own checks of RasRenameEntry, in its order, before the store is written.
    // Its lookup succeeds for a name it does not hold and finds one it holds as existing.
    if (!platform::IsValidPhonebookEntryName(newName)) return platform::RasResult::InvalidName;
    DialupResult rc = FromRas(platform::RasValidateEntryName(phonebook_.Path(), oldName));
    if (rc.IsSuccess()) return platform::RasResult::CannotFindEntry;
    if (rc != platform::RasResult::AlreadyExists) return rc;
    rc = FromRas(platform::RasValidateEntryName(phonebook_.Path(), newName));
    if (rc == platform::RasResult::AlreadyExists && !platform::IniSameSectionName(oldName, newName))
        return rc;
    return DialupCode::Success;
}

std::string EntryStore::RenameCutOff(const std::string& entry,
                                     const std::vector<std::string>& phonebook) {
    std::string phone;
    if (!phonebook_.GetEntryPhoneNumber(entry, phone).IsSuccess()) return {};
    for (int k = 0; k < kEntrySlots; ++k) {
        const std::string record = entries_[k].name;
        if (record.empty() || phone != SlotDialString(k)) continue;
        for (const auto& name : phonebook)
            if (name == record) return {};  // the slot's record has its entry: an orphan
        return record;
    }
    return {};
}

DialupResult EntryStore::GetEntry(const std::string& name, std::string& user, std::string& password,
                                  std::string& phone) {
    // In the turn, what another process saved last; without it, what this one read last.
    const EntryTurn turn(*this);
    if (const DialupResult rc = phonebook_.GetPhonebookEntry(name, user, password, phone);
        !rc.IsSuccess())
        return rc;
    int k = FindEntrySlot(name);
    if (k >= 0) {  // the store wins over the phonebook's parameters
        user = entries_[k].user;
        password = entries_[k].password;
    }
    return DialupCode::Success;
}

DialupResult EntryStore::CreateEntry(int slot, const std::string& name, const std::string& user,
                                     const std::string& password, const std::string& phone) {
    const EntryTurn turn(*this);
    if (!turn.Taken()) return turn.Result();
    if (slot < 0 || slot >= kEntrySlots || !FitsField(user) || !FitsField(password))
        return platform::RasResult::InvalidParameter;
    if (const DialupResult rc = phonebook_.CreatePhonebookEntry(name, user, password, phone);
        !rc.IsSuccess())
        return rc;
    const EntryRecord before = entries_[slot];
    FillRecord(entries_[slot], name, user, password);
    if (!SaveEntries().IsSuccess()) {
        (void)phonebook_.DeletePhonebookEntry(name);  // undoing: the store error is the answer
        entries_[slot] = before;
        return DialupCode::StoreFileError;
    }
    return DialupCode::Success;
}

DialupResult EntryStore::SetEntryCredentials(const std::string& name, const std::string& user,
                                             const std::string& password) {
    const EntryTurn turn(*this);
    if (!turn.Taken()) return turn.Result();
    if (!FitsField(user) || !FitsField(password)) return platform::RasResult::InvalidParameter;
    // The store first: it wins over the phonebook's credentials, so a save cut off after it
    // already reads as the new ones.
    const int k = FindEntrySlot(name);
    const EntryRecord before = k >= 0 ? entries_[k] : EntryRecord{};
    if (k >= 0) {
        FillRecord(entries_[k], name, user, password);
        if (!SaveEntries().IsSuccess()) {
            entries_[k] = before;
            return DialupCode::StoreFileError;
        }
    }
    const DialupResult rc = phonebook_.SetDialCredentials(name, user, password);
    if (!rc.IsSuccess() && k >= 0) {
        entries_[k] = before;
        (void)SaveEntries();  // putting the record back; the phonebook's code is the answer
    }
    return rc;
}

DialupResult EntryStore::RenameEntry(const std::string& oldName, const std::string& newName) {
    const EntryTurn turn(*this);
    if (!turn.Taken()) return turn.Result();
    // The store first, as it decides which slot holds what; a rename cut off before the
    // phonebook followed is completed by the next listing (RenameCutOff).
    const int k = FindEntrySlot(oldName);
    if (k < 0) return phonebook_.RenamePhonebookEntry(oldName, newName);
    if (const DialupResult rc = ValidateRename(oldName, newName); !rc.IsSuccess()) return rc;
    const EntryRecord before = entries_[k];
    SetEntryField(entries_[k].name, newName);
    if (!SaveEntries().IsSuccess()) {
        entries_[k] = before;
        return DialupCode::StoreFileError;
    }
    const DialupResult rc = phonebook_.RenamePhonebookEntry(oldName, newName);
    if (!rc.IsSuccess()) {
        entries_[k] = before;
        (void)SaveEntries();  // putting the record back; the rename's code is the answer
    }
    return rc;
}

DialupResult EntryStore::DeleteEntry(const std::string& name) {
    const EntryTurn turn(*this);
    if (!turn.Taken()) return turn.Result();
    // The store goes first here: a record whose save failed can simply be put back, a deleted
    // phonebook entry could not.
    int k = FindEntrySlot(name);
    if (k < 0) return phonebook_.DeletePhonebookEntry(name);
    const EntryRecord before = entries_[k];
    entries_[k] = EntryRecord{};
    if (!SaveEntries().IsSuccess()) {
        entries_[k] = before;
        return DialupCode::StoreFileError;
    }
    const DialupResult rc = phonebook_.DeletePhonebookEntry(name);
    if (!rc.IsSuccess()) {
        entries_[k] = before;
        (void)SaveEntries();  // putting the record back; the delete's code is the answer
    }
    return rc;
}

DialupResult EntryStore::ResetEntries() {
    const EntryTurn turn(*this);
    if (!turn.Taken()) return turn.Result();
    // Store first, as in DeleteEntry: a failed save leaves both as they were.
    const EntryTable before = entries_;
    entries_ = EntryTable{};
    if (!SaveEntries().IsSuccess()) {
        entries_ = before;
        return DialupCode::StoreFileError;
    }
    phonebook_.DeleteAllPhonebookEntries();
    return DialupCode::Success;
}

DialupResult EntryStore::RepairEntry(const std::string& name, int slotNumber, const char* device) {
    const EntryTurn turn(*this);
    if (!turn.Taken()) return turn.Result();
    return phonebook_.RepairEntry(name, slotNumber, device);
}
