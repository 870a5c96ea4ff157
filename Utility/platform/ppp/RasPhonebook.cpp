#include "platform/ppp/RasPhonebook.h"

#include "platform/files/FileIo.h"
#include "platform/files/Ini.h"
#include "platform/files/IniSections.h"
#include "platform/ppp/RasDialParams.h"
#include "platform/ppp/RasNameRule.h"
#include "platform/ppp/RasResults.h"

namespace platform {

namespace {

// The phonebook's text; CannotOpenPhonebook when there is no usable file. A missing file is
// empty text when missingIsEmpty (a write creates it).
RasResult LoadPhonebook(const std::string& phonebook, std::string& text, bool missingIsEmpty) {
    if (phonebook.empty()) return RasResult::CannotOpenPhonebook;
    ReadStatus st = ReadWholeFile(phonebook, text, kMaxProfileBytes);
    if (st == ReadStatus::Ok) return RasResult::Success;
    if (st == ReadStatus::Missing && missingIsEmpty) return RasResult::Success;
    return RasResult::CannotOpenPhonebook;
}

RasResult SavePhonebook(const std::string& phonebook, const std::string& text) {
    return ReplaceFileAtomically(phonebook, text, 0660) ? RasResult::Success
                                                        : RasResult::CannotWritePhonebook;
}

bool HasEntry(std::string_view text, std::string_view name) {
    return IniSectionBody(text, name).has_value();
}

// Loads the phonebook and checks that name is an entry of it.
RasResult LoadWithEntry(const std::string& phonebook, std::string_view name, std::string& text) {
    if (!IsValidPhonebookEntryName(name)) return RasResult::InvalidName;
    RasResult rc = LoadPhonebook(phonebook, text, false);
    if (rc != RasResult::Success) return rc;
    return HasEntry(text, name) ? RasResult::Success : RasResult::CannotFindEntry;
}

}  // namespace

RasResult RasValidateEntryName(const std::string& phonebook, std::string_view name) {
    if (!IsValidPhonebookEntryName(name)) return RasResult::InvalidName;
    std::string text;
    RasResult rc = LoadPhonebook(phonebook, text, false);
    if (rc != RasResult::Success) return rc;
    return HasEntry(text, name) ? RasResult::AlreadyExists : RasResult::Success;
}

RasResult RasGetEntryProperties(const std::string& phonebook, std::string_view name,
                                RasEntry& entry) {
    std::string text;
    RasResult rc = LoadWithEntry(phonebook, name, text);
    if (rc == RasResult::Success) entry = RasEntryFromIni(text, name);
    return rc;
}

RasResult RasSetEntryProperties(const std::string& phonebook, std::string_view name,
                                const RasEntry& entry) {
    if (!IsValidPhonebookEntryName(name)) return RasResult::InvalidName;
    if (!IsStorableEntry(entry)) return RasResult::InvalidParameter;
    std::string text;
    RasResult rc = LoadPhonebook(phonebook, text, true);
    if (rc != RasResult::Success) return rc;
    std::string body =
        RasEntrySectionBody(IniSectionBody(text, name).value_or(""), entry, IniLineEnding(text));
    return SavePhonebook(phonebook, IniWithSectionBody(text, name, body));
}

RasResult RasGetSubEntryProperties(const std::string& phonebook, std::string_view name,
                                   unsigned index, RasSubEntry& subEntry) {
    RasEntry entry;
    RasResult rc = RasGetEntryProperties(phonebook, name, entry);
    if (rc != RasResult::Success) return rc;
    if (index == 0 || index > entry.subEntries.size()) return RasResult::InvalidParameter;
    subEntry = entry.subEntries[index - 1];
    return RasResult::Success;
}

RasResult RasRenameEntry(const std::string& phonebook, std::string_view oldName,
                         std::string_view newName) {
    if (!IsValidPhonebookEntryName(newName)) return RasResult::InvalidName;
    std::string text;
    RasResult rc = LoadWithEntry(phonebook, oldName, text);
    if (rc != RasResult::Success) return rc;
    if (HasEntry(text, newName) && !IniSameSectionName(oldName, newName))
        return RasResult::AlreadyExists;
    rc = SavePhonebook(phonebook, IniWithSectionRenamed(text, oldName, newName));
    // The entry is renamed; credentials that cannot follow are entered again by the user.
    if (rc == RasResult::Success) RenameEntryDialParams(phonebook, oldName, newName);
    return rc;
}

RasResult RasDeleteEntry(const std::string& phonebook, std::string_view name) {
    std::string text;
    RasResult rc = LoadWithEntry(phonebook, name, text);
    if (rc != RasResult::Success) return rc;
    rc = SavePhonebook(phonebook, IniWithoutSection(text, name));
    if (rc == RasResult::Success) ForgetEntryDialParams(phonebook, name);
    return rc;
}

RasResult RasEnumEntries(const std::string& phonebook, std::vector<std::string>& names) {
    names.clear();
    std::string text;
    RasResult rc = LoadPhonebook(phonebook, text, false);
    if (rc != RasResult::Success) return rc;
    for (auto& name : IniSectionNames(text))
        if (IsValidPhonebookEntryName(name)) names.push_back(std::move(name));
    return RasResult::Success;
}

}  // namespace platform
