// libFuzzer target: a damaged or hand-edited phonebook, and an entry store of any content. The
// phonebook's reader and writer must agree on every entry they can hold; the store must load
// whole or be cleared. Any crash, sanitizer report or broken invariant is a find.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "dialup/EntryStoreImage.h"
#include "platform/files/IniSections.h"
#include "platform/ppp/RasEntry.h"
#include "platform/ppp/RasNameRule.h"

namespace {

using namespace platform;

void Check(bool condition) {
    if (!condition) std::abort();
}

bool SameEntry(const RasEntry& a, const RasEntry& b) {
    if (a.dwfOptions != b.dwfOptions || a.szDeviceType != b.szDeviceType ||
        a.szDeviceName != b.szDeviceName || a.szLocalPhoneNumber != b.szLocalPhoneNumber ||
        a.dwfNetProtocols != b.dwfNetProtocols || a.dwFramingProtocol != b.dwFramingProtocol ||
        a.dwChannels != b.dwChannels || a.dwDialMode != b.dwDialMode || a.guidId != b.guidId ||
        a.dwSubEntries != b.dwSubEntries || a.subEntries.size() != b.subEntries.size())
        return false;
    for (std::size_t i = 0; i < a.subEntries.size(); ++i)
        if (a.subEntries[i].szDeviceName != b.subEntries[i].szDeviceName ||
            a.subEntries[i].szLocalPhoneNumber != b.subEntries[i].szLocalPhoneNumber)
            return false;
    return true;
}

bool HasName(std::string_view text, std::string_view name) {
    for (const auto& n : IniSectionNames(text))
        if (IniSameSectionName(n, name)) return true;
    return false;
}

void FuzzPhonebook(std::string_view text) {
    const std::string eol = IniLineEnding(text);
    auto names = IniSectionNames(text);
    if (names.size() > 16) names.resize(16);  // each name rereads the text: keep runs quick
    for (const auto& name : names) {
        if (!IsValidPhonebookEntryName(name)) continue;
        const RasEntry entry = RasEntryFromIni(text, name);
        if (IsStorableEntry(entry)) {
            // Writing an entry back as read gives the same entry.
            auto body = RasEntrySectionBody(IniSectionBody(text, name).value_or(""), entry, eol);
            const std::string written = IniWithSectionBody(text, name, body);
            Check(SameEntry(RasEntryFromIni(written, name), entry));
        }
        Check(!HasName(IniWithoutSection(text, name), name));
        if (!HasName(text, "renamed.entry")) {
            const std::string renamed = IniWithSectionRenamed(text, name, "renamed.entry");
            Check(HasName(renamed, "renamed.entry"));
            Check(IniSameSectionName(name, "renamed.entry") || !HasName(renamed, name));
        }
    }
}

void FuzzStore(std::string_view bytes) {
    EntryTable table{};
    const DialupResult rc = DecodeStoreImage(bytes, table, "FUZZING");
    Check(rc.IsSuccess() || rc == DialupCode::StoreDamaged);
    Check(HasTerminators(table));
    if (rc == DialupCode::StoreDamaged) Check(table == EntryTable{});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    FuzzPhonebook(input);
    FuzzStore(input);
    return 0;
}
