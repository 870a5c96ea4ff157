// The dial-up settings sheet, its two pages, and the entry dialog and entry properties as the
// sheet opens them, on the virtual card (or a real one) and the data folder of this machine
// ($ZR5KA_COMMON_APPDATA for a temporary one). Options:
//   --port PATH       the card's port (the virtual card's link)
//   --entry K=NAME    create entry slot K (0-9) with NAME first
//   --plan            open the sheet on its charge plan page, with a two-stage plan
#include <QTabWidget>

#include "ShowDialogRegistry.h"
#include "common/DataPaths.h"
#include "windows/kit/ModalHook.h"
#include "cardlink/CCardModem.h"
#include "windows/dialup/CCfgDialupEntryModifyDlg.h"
#include "windows/dialup/CCfgDialupEntryPropertiesDlg.h"
#include "windows/dialup/CCfgDialupSheet.h"
#include "dialup/CDialupManager.h"
#include "dialup/FactoryEntry.h"

namespace {

struct SheetWorld {
    cardlink::CCardModem modem;
    CDialupManager dialup;
    std::string port;
    CardApnList names{};
    bool planPage = false;
    std::unique_ptr<ApnSyncTarget> target;
};

SheetWorld& World() {
    static SheetWorld world;
    return world;
}

void Prepare(const ShowContext& ctx) {
    SheetWorld& w = World();
    const DataPaths paths = CurrentDataPaths();
    PrepareDataFolder(paths);
    w.dialup.Initialize(paths.dat.c_str(), paths.pbk.c_str(), "VOLANTE ZR5KA Modem", 0);
    (void)EnsureFactoryEntry(w.dialup.Store());  // none: the picture shows an empty first slot
    for (std::size_t i = 0; i < ctx.options.size(); ++i) {
        const std::string& name = ctx.options[i];
        const std::string value = i + 1 < ctx.options.size() ? ctx.options[i + 1] : "";
        if (name == "--port") w.port = value;
        if (name == "--plan") w.planPage = true;
        if (name == "--entry" && value.size() > 2 && value[1] == '=') {
            const int slot = value[0] - '0';
            // A name the rule refuses shows as an empty slot.
            (void)w.dialup.Store().CreateEntry(slot, value.substr(2), "user", "",
                                               SlotDialString(slot));
        }
    }
    const std::vector<std::string> names = w.dialup.Store().ListEntrySlots();
    for (int k = 0; k < kApnSlots && k < static_cast<int>(names.size()); ++k) w.names[k] = names[k];
    if (w.planPage) {
        w.dialup.Usage().ChargeType = 3;
        w.dialup.Usage().PacketCharge2 = 0.05;
        w.dialup.Usage().FreePackets = 20000;
        w.dialup.Usage().FreeCall1 = 1000;
        w.dialup.Usage().MaxCharge2 = 5000;
        w.dialup.Usage().NoticeCharge = 4000;
        w.dialup.Usage().NoticeRatio = 80;
        w.dialup.Usage().ChargeDay = 20;
    }
    w.target = std::make_unique<ApnSyncTarget>(ApnSyncTarget{w.modem, w.dialup, w.port, w.names});
}

const ShownDialogRegistration kSheet({
    "dialup-sheet",
    "CCfgDialupSheet (entry page, or the plan page with --plan) --port PATH [--entry K=NAME]...",
    [](ShowContext& ctx) -> std::unique_ptr<QDialog> {
        Prepare(ctx);
        SheetWorld& w = World();
        auto sheet = std::make_unique<CCfgDialupSheet>(*w.target, w.dialup.Usage(), false);
        if (w.planPage) sheet->findChild<QTabWidget*>()->setCurrentIndex(1);
        return sheet;
    },
    [](ShowContext&, QDialog& d) { return static_cast<CCfgDialupSheet&>(d).DoModal(); },
});

const ShownDialogRegistration kEntryEdit({
    "entry-edit",
    "CCfgDialupEntryModifyDlg (template 169) as the entry page opens it [--entry K=NAME]...",
    [](ShowContext& ctx) -> std::unique_ptr<QDialog> {
        Prepare(ctx);
        SheetWorld& w = World();
        auto dlg = std::make_unique<CCfgDialupEntryModifyDlg>(w.dialup.Store(), w.names, 1,
                                                              w.names[0], true, true, true);
        dlg->OnInitDialog();
        return dlg;
    },
    [](ShowContext&, QDialog& d) { return RunModal(d); },
});

const ShownDialogRegistration kEntryProperties({
    "entry-properties",
    "CCfgDialupEntryPropertiesDlg: the properties of entry 1 as the phonebook holds them",
    [](ShowContext& ctx) -> std::unique_ptr<QDialog> {
        Prepare(ctx);
        SheetWorld& w = World();
        auto dlg =
            std::make_unique<CCfgDialupEntryPropertiesDlg>(w.dialup.Store().Book(), w.names[0]);
        if (!dlg->OnInitDialog()) return nullptr;
        return dlg;
    },
    [](ShowContext&, QDialog& d) { return RunModal(d); },
});

}  // namespace
