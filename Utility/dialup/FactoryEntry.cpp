#include "dialup/FactoryEntry.h"

#include "dialup/CDialupManager.h"
#include "dialup/OperatorSettings.h"
#include "dialup/DialupResults.h"
#include "platform/files/DataFolder.h"
#include "platform/ppp/RasPhonebook.h"

#include <algorithm>
#include <string>
#include <vector>

int CreateFactoryEntry(CDialupManager& dialup) {
    return dialup.CreateEntry(0, ZR5KA_OPERATOR_DEFAULT_APN, ZR5KA_OPERATOR_DEFAULT_USER,
                              ZR5KA_OPERATOR_DEFAULT_PASSWORD, ZR5KA_OPERATOR_DEFAULT_PHONE);
}

int EnsureFactoryEntry(CDialupManager& dialup) {
    if (dialup.PhonebookPath.empty() || platform::PathExists(dialup.PhonebookPath)) return 0;
    return CreateFactoryEntry(dialup);
}

int ResetToFactoryEntry(CDialupManager& dialup) {
    const std::string name = ZR5KA_OPERATOR_DEFAULT_APN;
    const EntryTable before = dialup.Entries;
    dialup.Entries = EntryTable{};
    SetEntryField(dialup.Entries[0].name, name);
    SetEntryField(dialup.Entries[0].user, ZR5KA_OPERATOR_DEFAULT_USER);
    SetEntryField(dialup.Entries[0].password, ZR5KA_OPERATOR_DEFAULT_PASSWORD);
    if (dialup.SaveEntries() != 0) {
        dialup.Entries = before;
        return DialupResult::StoreFileError;
    }
    std::vector<std::string> names;
    (void)platform::RasEnumEntries(dialup.PhonebookPath, names);  // unreadable: created anew
    int rc = 0;
    if (std::find(names.begin(), names.end(), name) == names.end()) {
        rc = dialup.CreatePhonebookEntry(name, ZR5KA_OPERATOR_DEFAULT_USER,
                                         ZR5KA_OPERATOR_DEFAULT_PASSWORD,
                                         ZR5KA_OPERATOR_DEFAULT_PHONE);
    } else {
        // Kept, so that it never goes missing: back to the factory's values.
        rc = dialup.SetDialCredentials(name, ZR5KA_OPERATOR_DEFAULT_USER,
                                       ZR5KA_OPERATOR_DEFAULT_PASSWORD);
        if (rc == 0) rc = dialup.SetEntryPhoneNumber(name, ZR5KA_OPERATOR_DEFAULT_PHONE);
        if (rc == 0) {
            const int repaired = dialup.RepairEntry(name, 1, nullptr);
            if (repaired != DialupResult::EntryRecreated && repaired != DialupResult::EntryDeviceChanged)
                rc = repaired;
        }
    }
    if (rc != 0) return rc;
    for (const auto& other : names)
        // One left behind has no record and goes at the next listing of the slots.
        if (other != name) (void)dialup.DeletePhonebookEntry(other);
    return DialupResult::Success;
}
