// zr5ka-cli entries | entry-show | entry-create | entry-credentials | entry-rename |
// entry-delete | entry-repair | entries-reset | modems
// The dial-up entries of the data folder: the entry store and the private phonebook, always
// changed together. Passwords are read from standard input and never printed. A failure ends
// with its result's number (ResultNumbers.h) and a "reason=" line in words. Each command runs in
// the entries' turn: commands run at once (here or in the utility) take turns, each seeing what
// the one before left.
#include <cstdio>
#include <string>

#include "CliCommand.h"
#include "HiddenLine.h"
#include "ResultNumbers.h"
#include "common/DataPaths.h"
#include "common/SettingsFile.h"
#include "dialup/EntryStore.h"
#include "dialup/EntryTurn.h"
#include "dialup/DialupResultText.h"
#include "dialup/ModemChoice.h"
#include "BuildSettings.h"
#include "common/DataFolderAccess.h"
#include "dialup/FactoryEntry.h"
#include "dialup/StoreProblem.h"
#include "platform/ppp/RasDevices.h"
#include "platform/ppp/RasPhonebook.h"

namespace {

struct Manager {
    EntryStore store;
    int acceptOtherModems = 0;
    std::string setUpProblem;  // what the user must mend before the entries can be kept
};

// The entry store as the utility starts it. Commands that change entries create the data folder.
void Start(Manager& m, bool changes) {
    const DataPaths paths = CurrentDataPaths();
    if (changes) PrepareDataFolder(paths);
    CUtilityConfig config;
    LoadUtilityConfig(paths.ini, config);
    m.acceptOtherModems = config.AcceptOtherModems;
    const std::string modem(kCardModemName);
    m.store.Initialize(paths.dat.c_str(), paths.pbk.c_str(), modem.c_str());
    // A user outside the dialling group meets a folder it may not enter: said with the mend,
    // and the command fails rather than list ten empty slots.
    const DataFolderProblem setUp =
        DataFolderProblemOf(ReadDataFolderAccess(paths.folder, ZR5KA_BUILD_DIAL_GROUP));
    m.setUpProblem = DataFolderProblemReason(setUp, paths.folder, ZR5KA_BUILD_DIAL_GROUP,
                                             CurrentUserName());
    if (!m.setUpProblem.empty()) return;
    const std::string why = StoreProblem(m.store);
    if (!why.empty()) std::printf("reason=%s\n", why.c_str());
}

// reason: the words for a failure; the result's meaning when empty.
int Finish(const DialupResult& result, const std::string& reason = {}) {
    std::printf("result=%d\n", ResultNumber(result));
    if (!result.IsSuccess()) {
        const std::string words = reason.empty() ? DialupResultText(result) : reason;
        if (!words.empty()) std::printf("reason=%s\n", words.c_str());
    }
    return result.IsSuccess() ? 0 : 1;
}

// A command that did not get the entries' turn: the reason names the lock file.
int Refused(Manager& m, const EntryTurn& turn) {
    return Finish(turn.Result(),
                  DialupResultText(turn.Result()) + " (" + m.store.Book().Lock().Path() + ")");
}

// Takes a flag out of the arguments; true if it was there.
bool TakeFlag(std::vector<std::string>& args, const char* flag) {
    for (auto it = args.begin(); it != args.end(); ++it) {
        if (*it != flag) continue;
        args.erase(it);
        return true;
    }
    return false;
}

// The password: one line of standard input, never an argument.
std::string ReadPassword() {
    std::string line;
    ReadHiddenLine("password", line);
    return line;
}

// A slot argument 0 to 9.
bool ParseSlot(const std::string& text, int& slot) {
    if (text.size() != 1 || text[0] < '0' || text[0] > '9') return false;
    slot = text[0] - '0';
    return true;
}

int Entries(CliContext& ctx) {
    if (!ctx.args.empty()) return CliUsageError("entries");
    Manager m;
    Start(m, false);
    if (!m.setUpProblem.empty()) return Finish(DialupCode::StoreFileError, m.setUpProblem);
    const EntryTurn turn(m.store);
    if (!turn.Taken()) return Refused(m, turn);
    const std::vector<std::string> names = m.store.ListEntrySlots();
    for (std::size_t k = 0; k < names.size(); ++k) std::printf("slot%zu=%s\n", k, names[k].c_str());
    return Finish(DialupCode::Success);
}

int EntryShow(CliContext& ctx) {
    if (ctx.args.size() != 1) return CliUsageError("entry-show");
    Manager m;
    Start(m, false);
    if (!m.setUpProblem.empty()) return Finish(DialupCode::StoreFileError, m.setUpProblem);
    const EntryTurn turn(m.store);
    if (!turn.Taken()) return Refused(m, turn);
    // The phonebook's lookup gives 0 for a name it does not hold; that is no entry to show.
    if (FromRas(platform::RasValidateEntryName(m.store.Book().Path(), ctx.args[0])) !=
        platform::RasResult::AlreadyExists)
        return Finish(platform::RasResult::CannotFindEntry);
    std::string user, password, phone;
    const DialupResult rc = m.store.GetEntry(ctx.args[0], user, password, phone);
    std::printf("name=%s\nuser=%s\nphone=%s\npassword=%s\n", ctx.args[0].c_str(), user.c_str(),
                phone.c_str(), password.empty() ? "empty" : "set");
    return Finish(rc);
}

int EntryCreate(CliContext& ctx) {
    int slot = 0;
    const bool replace = TakeFlag(ctx.args, "--replace");
    if (ctx.args.size() != 4 || !ParseSlot(ctx.args[0], slot)) return CliUsageError("entry-create");
    const std::string password = ReadPassword();
    Manager m;
    Start(m, true);
    if (!m.setUpProblem.empty()) return Finish(DialupCode::StoreFileError, m.setUpProblem);
    const EntryTurn turn(m.store);
    if (!turn.Taken()) return Refused(m, turn);
    const std::string old = m.store.EntryName(slot);
    if (!old.empty() && !replace)
        return Finish(platform::RasResult::AlreadyExists,
                      "slot " + std::to_string(slot) + " holds " + old + "; --replace replaces it");
    const DialupResult rc =
        m.store.CreateEntry(slot, ctx.args[1], ctx.args[2], password, ctx.args[3]);
    // The store no longer names the old entry: its phonebook entry goes too.
    // One left behind has no record and goes at the next listing of the slots.
    if (rc.IsSuccess() && !old.empty()) (void)m.store.Book().DeletePhonebookEntry(old);
    return Finish(rc);
}

int EntryCredentials(CliContext& ctx) {
    if (ctx.args.size() != 2) return CliUsageError("entry-credentials");
    const std::string password = ReadPassword();
    Manager m;
    Start(m, true);
    if (!m.setUpProblem.empty()) return Finish(DialupCode::StoreFileError, m.setUpProblem);
    const EntryTurn turn(m.store);
    if (!turn.Taken()) return Refused(m, turn);
    return Finish(m.store.SetEntryCredentials(ctx.args[0], ctx.args[1], password));
}

int EntryRename(CliContext& ctx) {
    if (ctx.args.size() != 2) return CliUsageError("entry-rename");
    Manager m;
    Start(m, true);
    if (!m.setUpProblem.empty()) return Finish(DialupCode::StoreFileError, m.setUpProblem);
    const EntryTurn turn(m.store);
    if (!turn.Taken()) return Refused(m, turn);
    return Finish(m.store.RenameEntry(ctx.args[0], ctx.args[1]));
}

int EntryDelete(CliContext& ctx) {
    if (ctx.args.size() != 1) return CliUsageError("entry-delete");
    Manager m;
    Start(m, true);
    if (!m.setUpProblem.empty()) return Finish(DialupCode::StoreFileError, m.setUpProblem);
    const EntryTurn turn(m.store);
    if (!turn.Taken()) return Refused(m, turn);
    return Finish(m.store.DeleteEntry(ctx.args[0]));
}

int EntryRepair(CliContext& ctx) {
    int slot = -1;
    if (ctx.args.empty() || ctx.args.size() > 2 ||
        (ctx.args.size() == 2 && !ParseSlot(ctx.args[1], slot)))
        return CliUsageError("entry-repair");
    Manager m;
    Start(m, true);
    if (!m.setUpProblem.empty()) return Finish(DialupCode::StoreFileError, m.setUpProblem);
    const EntryTurn turn(m.store);
    if (!turn.Taken()) return Refused(m, turn);
    // The entry's PDP context is its slot plus one; without a slot there is none.
    return Finish(m.store.RepairEntry(ctx.args[0], slot >= 0 ? slot + 1 : 0, nullptr));
}

int EntriesReset(CliContext& ctx) {
    if (!ctx.args.empty()) return CliUsageError("entries-reset");
    Manager m;
    Start(m, true);
    if (!m.setUpProblem.empty()) return Finish(DialupCode::StoreFileError, m.setUpProblem);
    const EntryTurn turn(m.store);
    if (!turn.Taken()) return Refused(m, turn);
    return Finish(ResetToFactoryEntry(m.store));
}

int Modems(CliContext& ctx) {
    if (!ctx.args.empty()) return CliUsageError("modems");
    Manager m;
    Start(m, false);
    if (!m.setUpProblem.empty()) return Finish(DialupCode::StoreFileError, m.setUpProblem);
    std::vector<platform::RasDevInfo> devices;
    const DialupResult listed = FromRas(platform::RasEnumDevices(devices));
    std::printf("devices=%zu\n", devices.size());
    if (!listed.IsSuccess()) std::printf("devicelist=%d\n", ResultNumber(listed));
    for (std::size_t i = 0; i < devices.size(); ++i)
        std::printf("device%zu=%s\ndevice%zu.type=%s\ndevice%zu.port=%s\n", i,
                    devices[i].szDeviceName.c_str(), i, devices[i].szDeviceType.c_str(), i,
                    devices[i].portName.c_str());
    const DialupResult rc = m.store.Book().SelectModem(m.acceptOtherModems);
    std::printf("selected=%s\n", rc.IsSuccess() ? m.store.Book().ModemName().c_str() : "");
    return Finish(rc);
}

CliRegistration entries({"entries", "  the ten entry slots (slotK=name; empty when free)", Entries,
                         30, CliGroup::Entries});
CliRegistration entryShow({"entry-show", "NAME  user name, phone number, password=set|empty",
                           EntryShow, 31, CliGroup::Entries});
CliRegistration entryCreate(
    {"entry-create",
     "[--replace] SLOT NAME USER PHONE  new entry in a free slot 0-9 (password "
     "on stdin); --replace takes an occupied slot over",
     EntryCreate, 32, CliGroup::Entries});
CliRegistration entryCredentials({"entry-credentials",
                                  "NAME USER  new user name and password (password on stdin)",
                                  EntryCredentials, 33, CliGroup::Entries});
CliRegistration entryRename({"entry-rename", "OLD NEW  rename an entry", EntryRename, 34, CliGroup::Entries});
CliRegistration entryDelete({"entry-delete", "NAME  delete an entry (its slot becomes free)",
                             EntryDelete, 35, CliGroup::Entries});
CliRegistration entryRepair({"entry-repair",
                             "NAME [SLOT]  back to a single link over the card modem", EntryRepair,
                             36, CliGroup::Entries});
CliRegistration entriesReset({"entries-reset",
                              "  delete every entry, then create the default entry in slot 0",
                              EntriesReset, 37, CliGroup::Entries});
CliRegistration modems({"modems", "  the RAS modem devices and the one the entries use", Modems,
                        38, CliGroup::Entries});

}  // namespace
