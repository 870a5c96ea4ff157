#pragma once
// The entry store with its phonebook: a table of ten entries (name = APN, user name, password)
// kept in an encrypted file and mirrored into the private phonebook. Slot k is PDP context k+1
// of the card and dials "*99***<k+1>#", so slots are never compacted.
// The operations that change entries change the phonebook and the store together: when the
// store cannot be saved, the phonebook change is undone and StoreFileError is returned, so the two
// never drift apart. Each is ordered so that a process killed between its two writes leaves the old
// entry or the new one: the listing deletes a phonebook entry without a record only when the
// store loaded cleanly, and completes a rename that was cut off after the store was written.
// Processes take turns at the entries (EntryTurn.h): each operation below takes the turn, and
// on taking it reads again what another process saved meanwhile; while the turn is another's
// for the whole wait, it changes nothing and returns EntriesInUse.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "BuildSettings.h"
#include "dialup/EntryRecord.h"
#include "dialup/Phonebook.h"

namespace platform {
class StagedFile;
}

class EntryStore {
public:
    // passphrase: the key material of the store file (the build's; another only in tests).
    explicit EntryStore(std::string passphrase = ZR5KA_BUILD_PASSPHRASE)
        : passphrase_(std::move(passphrase)) {}

    // The phonebook's Configure, the store path, LoadEntries (in the entries' turn). Nothing to
    // return: what went wrong stays in the store's state, where StoreProblem reads it, and a later
    // call reports it.
    void Initialize(const char* storePath, const char* phonebookPath, const char* modemName);

    Phonebook& Book() { return phonebook_; }
    const Phonebook& Book() const { return phonebook_; }

    const std::string& StorePath() const { return storePath_; }  // empty until Initialize
    void SetStorePath(std::string path) { storePath_ = std::move(path); }
    // The table as it is in memory, and a table put in its place (written by the next save).
    const EntryTable& Table() const { return entries_; }
    void ReplaceTable(const EntryTable& table) { entries_ = table; }

    // Success, StoreFileError (no path, no file, or one this user may not read) or StoreDamaged
    // (the table is cleared and the file is renamed aside, see StoreKeptAside).
    [[nodiscard]] DialupResult LoadEntries();
    // Success or StoreFileError; the old file stays whole when it fails. Saves the table as it
    // is in memory (holding the lock, reading nothing again): callers that change the table take
    // an EntryTurn first.
    [[nodiscard]] DialupResult SaveEntries();
    // What a new turn does first: a damaged phonebook kept aside (Phonebook::KeepAsideIfDamaged)
    // and the entries of a store that loaded cleanly made again in a new one; the store read
    // again when its file is no longer the one this process read or wrote last (another process
    // saved it, or it went).
    void CatchUp();

    enum class StoreState { NotLoaded, Clean, Missing, Unreadable, Damaged };
    StoreState StoreLoadState() const { return storeState_; }
    // Where the last damaged store was moved to; empty when none was.
    const std::string& StoreKeptAside() const { return storeKeptAside_; }
    // The first half of SaveEntries: the new store written beside the old one, not yet in its
    // place. SaveEntries commits it and hides the file.
    [[nodiscard]] DialupResult StageStoreFile(platform::StagedFile& file);

    // Slot access; out-of-range slots read as empty.
    std::string EntryName(int slot) const;
    std::string EntryUserName(int slot) const;
    std::string EntryPassword(int slot) const;
    // The slot index 0 to 9 of a name (exact match, first slot); -1 for none.
    int FindEntrySlot(std::string_view name) const;

    // Element k: the name in slot k, empty for a free slot (kEntrySlots elements). A slot whose
    // record the store holds is listed as taken. In the turn, with a store that loaded cleanly:
    // phonebook entries without a record are removed or completed (see above), a record without
    // a phonebook entry gets one again (from the record, dialing its slot), and this user's
    // credentials of entries the store no longer holds are dropped. Without the turn, the slots
    // as this process read them last, and nothing changed.
    std::vector<std::string> ListEntrySlots();
    [[nodiscard]] DialupResult GetEntry(const std::string& name, std::string& user,
                                        std::string& password, std::string& phone);
    [[nodiscard]] DialupResult CreateEntry(int slot, const std::string& name,
                                           const std::string& user, const std::string& password,
                                           const std::string& phone);
    [[nodiscard]] DialupResult SetEntryCredentials(const std::string& name, const std::string& user,
                                                   const std::string& password);
    [[nodiscard]] DialupResult RenameEntry(const std::string& oldName, const std::string& newName);
    [[nodiscard]] DialupResult DeleteEntry(const std::string& name);
    [[nodiscard]] DialupResult ResetEntries();
    // Phonebook::RepairEntry in the entries' turn.
    [[nodiscard]] DialupResult RepairEntry(const std::string& name, int slotNumber,
                                           const char* device);

private:
    [[nodiscard]] DialupResult ValidateRename(const std::string& oldName,
                                              const std::string& newName) const;
    // A phonebook entry with no record, or "" when it is provably an orphan. It is the old name
    // of a rename cut off after the store was saved when it dials the slot whose record has no
    // phonebook entry: the name that record holds.
    std::string RenameCutOff(const std::string& entry, const std::vector<std::string>& phonebook);
    // The phonebook entry of a slot's record, made from the record (dialing its slot) when the
    // phonebook lacks it; true when the phonebook holds it now.
    bool RemakePhonebookEntry(int slot);
    // Credentials of this user in the phonebook's credentials file for names no record holds.
    void DropStaleCredentials();

    // Which store file this process read or wrote last: a new turn reads it again when the one
    // at the path is another.
    struct FileStamp {
        bool exists = false;
        unsigned long long device = 0, inode = 0;
        long long size = 0, changedNs = 0, modifiedNs = 0;
        friend bool operator==(const FileStamp&, const FileStamp&) = default;
    };
    static FileStamp StampOf(const std::string& path);

    Phonebook phonebook_;
    std::string passphrase_;
    std::string storePath_;
    EntryTable entries_{};
    StoreState storeState_ = StoreState::NotLoaded;
    std::string storeKeptAside_;
    std::optional<FileStamp> storeStamp_;  // none until the store was read or written
};
