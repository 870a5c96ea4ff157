#include "dialup/FactoryEntry.h"

#include "dialup/EntryStore.h"
#include "dialup/EntryTurn.h"
#include "dialup/OperatorSettings.h"
#include "platform/files/DataFolder.h"
#include "platform/ppp/RasPhonebook.h"

#include <algorithm>
#include <string>
#include <vector>

DialupResult CreateFactoryEntry(EntryStore& store) {
    return store.CreateEntry(0, ZR5KA_OPERATOR_DEFAULT_APN, ZR5KA_OPERATOR_DEFAULT_USER,
                             ZR5KA_OPERATOR_DEFAULT_PASSWORD, ZR5KA_OPERATOR_DEFAULT_PHONE);
}

DialupResult EnsureFactoryEntry(EntryStore& store) {
    // In the turn: another process's first start may be making the phonebook now.
    const EntryTurn turn(store);
    if (!turn.Taken()) return turn.Result();
    const std::string& phonebook = store.Book().Path();
    if (phonebook.empty() || platform::PathExists(phonebook)) return DialupCode::Success;
    return CreateFactoryEntry(store);
}

DialupResult ResetToFactoryEntry(EntryStore& store) {
    const EntryTurn turn(store);
    if (!turn.Taken()) return turn.Result();
    const std::string name = ZR5KA_OPERATOR_DEFAULT_APN;
    const EntryTable before = store.Table();
    EntryTable factory{};
    SetEntryField(factory[0].name, name);
    SetEntryField(factory[0].user, ZR5KA_OPERATOR_DEFAULT_USER);
    SetEntryField(factory[0].password, ZR5KA_OPERATOR_DEFAULT_PASSWORD);
    store.ReplaceTable(factory);
    if (!store.SaveEntries().IsSuccess()) {
        store.ReplaceTable(before);
        return DialupCode::StoreFileError;
    }
    Phonebook& book = store.Book();
    std::vector<std::string> names;
    (void)platform::RasEnumEntries(book.Path(), names);  // unreadable: created anew
    DialupResult rc;
    if (std::find(names.begin(), names.end(), name) == names.end()) {
        rc = book.CreatePhonebookEntry(name, ZR5KA_OPERATOR_DEFAULT_USER,
                                       ZR5KA_OPERATOR_DEFAULT_PASSWORD,
                                       ZR5KA_OPERATOR_DEFAULT_PHONE);
    } else {
        // Kept, so that it never goes missing: back to the factory's values.
        rc = book.SetDialCredentials(name, ZR5KA_OPERATOR_DEFAULT_USER,
                                     ZR5KA_OPERATOR_DEFAULT_PASSWORD);
        if (rc.IsSuccess()) rc = book.SetEntryPhoneNumber(name, ZR5KA_OPERATOR_DEFAULT_PHONE);
        if (rc.IsSuccess()) {
            const DialupResult repaired = book.RepairEntry(name, 1, nullptr);
            if (!RepairChangedEntry(repaired)) rc = repaired;
        }
    }
    if (!rc.IsSuccess()) return rc;
    for (const auto& other : names)
        // One left behind has no record and goes at the next listing of the slots.
        if (other != name) (void)book.DeletePhonebookEntry(other);
    return DialupCode::Success;
}
