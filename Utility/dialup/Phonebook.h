#pragma once
// The private phonebook of the dial-up side: device choice, entry names, and creating, changing,
// renaming, deleting and listing its entries. Every call goes to the private phonebook at Path(),
// never to any other. Results: DialupResult, the remote access layer's failures carried in it.
// Every call that writes the phonebook does so in the entries' turn (Lock(), EntryLock.h): alone,
// or nested in the turn of the entry store's operation that makes it.
#include <string>
#include <vector>

#include "dialup/DialupResults.h"
#include "dialup/EntryLock.h"

class Phonebook {
public:
    // The phonebook file (empty until configured) and the RAS device written into new entries.
    const std::string& Path() const { return path_; }
    const std::string& ModemName() const { return modemName_; }

    // Also sets the entries' lock beside the phonebook.
    [[nodiscard]] DialupResult Configure(const char* phonebookPath, const char* modemName);
    EntryLock& Lock() { return lock_; }

    // A phonebook file that is not one is renamed aside ("<path>.damaged-<date>", never over
    // another file, never followed): a link, not a regular file, larger than a phonebook can be,
    // or text that is not a whole phonebook (IsWholePhonebookText). One this user may not read
    // stays as it is. True when this call moved it; KeptAside() says where the last one went.
    bool KeepAsideIfDamaged();
    const std::string& KeptAside() const { return keptAside_; }
    [[nodiscard]] DialupResult SetModemName(const char* name);  // null clears
    [[nodiscard]] DialupResult SelectModem(int acceptOtherModems);

    [[nodiscard]] DialupResult ValidateEntryName(const std::string& name, bool checkCharacters);
    [[nodiscard]] DialupResult CreatePhonebookEntry(const std::string& name,
                                                    const std::string& user,
                                                    const std::string& password,
                                                    const std::string& phone);
    [[nodiscard]] DialupResult SetEntryPhoneNumber(const std::string& name,
                                                   const std::string& phone);
    [[nodiscard]] DialupResult GetEntryPhoneNumber(const std::string& name, std::string& phone);
    [[nodiscard]] DialupResult SetDialCredentials(const std::string& name, const std::string& user,
                                                  const std::string& password);
    [[nodiscard]] DialupResult GetPhonebookEntry(const std::string& name, std::string& user,
                                                 std::string& password, std::string& phone);
    // slotNumber: the PDP context 1 to 10, or 0 or negative for none; device null: ModemName.
    // Success when nothing needed mending, EntryDeviceChanged or EntryRecreated when it was
    // mended (RepairChangedEntry), else the failure.
    [[nodiscard]] DialupResult RepairEntry(const std::string& name, int slotNumber,
                                           const char* device);
    [[nodiscard]] DialupResult RenamePhonebookEntry(const std::string& oldName,
                                                    const std::string& newName);
    [[nodiscard]] DialupResult DeletePhonebookEntry(const std::string& name);
    // What cannot be listed or deleted stays; the phonebook is as empty as it can be made.
    void DeleteAllPhonebookEntries();
    // The entries' names. A listing that fails is tried again a few times, pausing between the
    // attempts; one that keeps failing gives what its last attempt read.
    std::vector<std::string> EnumPhonebookEntries();

private:
    [[nodiscard]] DialupResult DisableNetBindings(const std::string& name);

    std::string path_;
    std::string modemName_;
    EntryLock lock_;
    std::string keptAside_;
};

// RepairEntry's outcomes that changed the entry as asked: worth a word to the user, not a failure.
[[nodiscard]] bool RepairChangedEntry(const DialupResult& repair);
