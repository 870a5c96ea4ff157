// The synchronisation dialogs and the entry dialog, on the virtual card (or a real one) and
// the data folder of this machine ($ZR5KA_COMMON_APPDATA for a temporary one). Options:
//   --port PATH       the card's port (the virtual card's link)
//   --entry K=NAME    create entry slot K (0-9) with NAME first
#include <cstdio>
#include <cstdlib>

#include "ShowDialogRegistry.h"
#include "common/DataPaths.h"
#include "cardlink/CCardModem.h"
#include "windows/dialup/CCfgDialupEntryModifyDlg.h"
#include "dialup/CDialupManager.h"
#include "windows/dialup/CSyncApnDlg.h"
#include "windows/kit/ModalHook.h"
#include "windows/dialup/CSyncApnListDlg.h"

namespace {

// What the dialogs work on lives as long as the program.
struct SyncWorld {
    cardlink::CCardModem modem;
    CDialupManager dialup;
    std::string port;
    CardApnList cardList{};
    std::unique_ptr<ApnSyncTarget> target;
};

SyncWorld& World() {
    static SyncWorld world;
    return world;
}

// Reads the options, prepares the data folder, creates the entries asked for and reads the
// card's contexts as the main window's check would.
bool Prepare(const ShowContext& ctx) {
    SyncWorld& w = World();
    const DataPaths paths = CurrentDataPaths();
    PrepareDataFolder(paths);
    w.dialup.Initialize(paths.dat.c_str(), paths.pbk.c_str(), "VOLANTE ZR5KA Modem", 0);
    for (std::size_t i = 0; i + 1 < ctx.options.size(); ++i) {
        const std::string& name = ctx.options[i];
        const std::string& value = ctx.options[i + 1];
        if (name == "--port") w.port = value;
        if (name == "--entry" && value.size() > 2 && value[1] == '=') {
            const int slot = value[0] - '0';
            // A name the rule refuses shows as an empty slot.
            (void)w.dialup.Store().CreateEntry(slot, value.substr(2), "", "", SlotDialString(slot));
        }
    }
    if (!w.port.empty() && w.modem.OpenPort(w.port) == cardlink::EngineResult::Ok &&
        w.modem.InitModem()) {
        // An unread card shows an empty list.
        if (auto slots = w.modem.ReadContextList()) w.cardList = std::move(slots).value();
    }
    (void)w.modem.ClosePort();  // closed either way
    w.target =
        std::make_unique<ApnSyncTarget>(ApnSyncTarget{w.modem, w.dialup, w.port, w.cardList});
    return true;
}

void PrintCardList() {
    for (int k = 0; k < kApnSlots; ++k)
        std::printf("card.%d=%s\n", k + 1, World().cardList[k].c_str());
}

const ShownDialogRegistration kSync({
    "sync",
    "CSyncApnDlg (template 176) --port PATH [--entry K=NAME]...",
    [](ShowContext& ctx) -> std::unique_ptr<QDialog> {
        if (!Prepare(ctx)) return nullptr;
        return std::make_unique<CSyncApnDlg>(*World().target);
    },
    [](ShowContext&, QDialog& d) {
        const int result = static_cast<CSyncApnDlg&>(d).DoModal();
        PrintCardList();
        return result;
    },
});

const ShownDialogRegistration kSyncList({
    "sync-list",
    "CSyncApnListDlg (template 177) --port PATH [--entry K=NAME]...",
    [](ShowContext& ctx) -> std::unique_ptr<QDialog> {
        if (!Prepare(ctx)) return nullptr;
        auto dlg = std::make_unique<CSyncApnListDlg>(*World().target);
        dlg->OnInitDialog();
        return dlg;
    },
    [](ShowContext&, QDialog& d) {
        const int result = RunModal(d);
        PrintCardList();
        return result;
    },
});

const ShownDialogRegistration kEntryModify({
    "entry-modify",
    "CCfgDialupEntryModifyDlg (template 169) as the list dialog opens it",
    [](ShowContext& ctx) -> std::unique_ptr<QDialog> {
        if (!Prepare(ctx)) return nullptr;
        CardApnList names{};
        names[2] = "internet.example.jp";
        auto dlg = std::make_unique<CCfgDialupEntryModifyDlg>(World().dialup.Store(), names, 3,
                                                              names[2], false, false, true);
        dlg->OnInitDialog();
        return dlg;
    },
    [](ShowContext&, QDialog& d) { return RunModal(d); },
});

}  // namespace
