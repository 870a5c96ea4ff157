#include "platform/ppp/RasPhonebook.h"

#include "platform/files/FileIo.h"
#include "platform/files/Ini.h"
#include "platform/files/IniSections.h"
#include "platform/ppp/RasDialParams.h"
#include "platform/ppp/RasNameRule.h"
#include "platform/ppp/RasResults.h"

namespace platform {

namespace {

// The phonebook's text; 621 when there is no usable file. A missing file is empty text when
// missingIsEmpty (a write creates it).
int LoadPhonebook(const std::string& phonebook, std::string& text, bool missingIsEmpty) {
    if (phonebook.empty()) return kRasCannotOpenPhonebook;
    ReadStatus st = ReadWholeFile(phonebook, text, kMaxProfileBytes);
    if (st == ReadStatus::Ok) return kRasSuccess;
    if (st == ReadStatus::Missing && missingIsEmpty) return kRasSuccess;
    return kRasCannotOpenPhonebook;
}

int SavePhonebook(const std::string& phonebook, const std::string& text) {
    return ReplaceFileAtomically(phonebook, text, 0660) ? kRasSuccess : kRasCannotWritePhonebook;
}

bool HasEntry(std::string_view text, std::string_view name) {
    return IniSectionBody(text, name).has_value();
}

// Loads the phonebook and checks that name is an entry of it.
int LoadWithEntry(const std::string& phonebook, std::string_view name, std::string& text) {
    if (!IsValidPhonebookEntryName(name)) return kRasInvalidName;
    int rc = LoadPhonebook(phonebook, text, false);
    if (rc != kRasSuccess) return rc;
    return HasEntry(text, name) ? kRasSuccess : kRasCannotFindEntry;
}

}  // namespace

int RasValidateEntryName(const std::string& phonebook, std::string_view name) {
    if (!IsValidPhonebookEntryName(name)) return kRasInvalidName;
    std::string text;
    int rc = LoadPhonebook(phonebook, text, false);
    if (rc != kRasSuccess) return rc;
    return HasEntry(text, name) ? kRasAlreadyExists : kRasSuccess;
}

int RasGetEntryProperties(const std::string& phonebook, std::string_view name, RasEntry& entry) {
    std::string text;
    int rc = LoadWithEntry(phonebook, name, text);
    if (rc == kRasSuccess) entry = RasEntryFromIni(text, name);
    return rc;
}

int RasSetEntryProperties(const std::string& phonebook, std::string_view name,
                          const RasEntry& entry) {
    if (!IsValidPhonebookEntryName(name)) return kRasInvalidName;
    if (!IsStorableEntry(entry)) return kRasInvalidParameter;
    std::string text;
    int rc = LoadPhonebook(phonebook, text, true);
    if (rc != kRasSuccess) return rc;
    std::string body =
        RasEntrySectionBody(IniSectionBody(text, name).value_or(""), entry, IniLineEnding(text));
    return SavePhonebook(phonebook, IniWithSectionBody(text, name, body));
}

int RasGetSubEntryProperties(const std::string& phonebook, std::string_view name, unsigned index,
                             RasSubEntry& subEntry) {
    RasEntry entry;
    int rc = RasGetEntryProperties(phonebook, name, entry);
    if (rc != kRasSuccess) return rc;
    if (index == 0 || index > entry.subEntries.size()) return kRasInvalidParameter;
    subEntry = entry.subEntries[index - 1];
    return kRasSuccess;
}

int RasRenameEntry(const std::string& phonebook, std::string_view oldName,
                   std::string_view newName) {
    if (!IsValidPhonebookEntryName(newName)) return kRasInvalidName;
    std::string text;
    int rc = LoadWithEntry(phonebook, oldName, text);
    if (rc != kRasSuccess) return rc;
    if (HasEntry(text, newName) && !IniSameSectionName(oldName, newName)) return kRasAlreadyExists;
    rc = SavePhonebook(phonebook, IniWithSectionRenamed(text, oldName, newName));
    // The entry is renamed; credentials that cannot follow are entered again by the user.
    if (rc == kRasSuccess) RenameEntryDialParams(phonebook, oldName, newName);
    return rc;
}

int RasDeleteEntry(const std::string& phonebook, std::string_view name) {
    std::string text;
    int rc = LoadWithEntry(phonebook, name, text);
    if (rc != kRasSuccess) return rc;
    rc = SavePhonebook(phonebook, IniWithoutSection(text, name));
    if (rc == kRasSuccess) ForgetEntryDialParams(phonebook, name);
    return rc;
}

int RasEnumEntries(const std::string& phonebook, std::vector<std::string>& names) {
    names.clear();
    std::string text;
    int rc = LoadPhonebook(phonebook, text, false);
    if (rc != kRasSuccess) return rc;
    for (auto& name : IniSectionNames(text))
        if (IsValidPhonebookEntryName(name)) names.push_back(std::move(name));
    return kRasSuccess;
}

}  // namespace platform
