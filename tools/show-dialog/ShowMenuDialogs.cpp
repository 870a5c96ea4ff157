// The dialogs of the main window's settings and help menus.
//   card-info [NUMBER [VERSION]]   the card information with these texts
//   utility-settings [always]      the utility settings on the defaults (or the always mode)
//   pin-auth --port PATH           the PIN check setting of a (virtual) card, ready
//   pin-change --port PATH         the PIN change of a card with its PIN check on, ready
//   about                          the version information of this build
#include <cstdio>

#include "ShowDialogRegistry.h"
#include "windows/main/CCfgUtilityDlg.h"
#include "cardlink/CCardModem.h"
#include "windows/main/CAboutDlg.h"
#include "windows/security/CCfgPinAuthDlg.h"
#include "windows/security/CCfgPinChangeDlg.h"
#include "windows/security/CHelpCardInfoDlg.h"

namespace {

std::string Option(const ShowContext& ctx, std::size_t i, const char* fallback) {
    return i < ctx.options.size() ? ctx.options[i] : fallback;
}

const ShownDialogRegistration kCardInfo({
    "card-info",
    "CHelpCardInfoDlg (template 162) [NUMBER [VERSION]]",
    [](ShowContext& ctx) -> std::unique_ptr<QDialog> {
        auto dlg = std::make_unique<CHelpCardInfoDlg>();
        dlg->m_strPhoneNumber = Option(ctx, 0, "09012345678");
        dlg->m_strVersion = Option(ctx, 1, "2.01.007");
        return dlg;
    },
    nullptr,
});

CUtilityConfig& Config() {
    static CUtilityConfig config;
    return config;
}

const ShownDialogRegistration kUtilitySettings({
    "utility-settings",
    "CCfgUtilityDlg (template 129) [always]",
    [](ShowContext& ctx) -> std::unique_ptr<QDialog> {
        if (Option(ctx, 0, "") == "always") Config().AntDispOneshot = 0;
        return std::make_unique<CCfgUtilityDlg>(Config());
    },
    [](ShowContext&, QDialog& d) {
        const int result = static_cast<CCfgUtilityDlg&>(d).DoModal();
        const CUtilityConfig& c = Config();
        std::printf("AutoStart=%d\nIconizedStart=%d\nCardDtctRising=%d\nAntDispOneshot=%d\n"
                    "AntDispOneshotTime=%d\n",
                    c.AutoStart, c.IconizedStart, c.CardDtctRising, c.AntDispOneshot,
                    c.AntDispOneshotTime);
        return result;
    },
});

// The card's port opened and prepared as the main window's card frame leaves it.
cardlink::CCardModem* Modem(const ShowContext& ctx) {
    static cardlink::CCardModem modem;
    for (std::size_t i = 0; i + 1 < ctx.options.size(); ++i) {
        if (ctx.options[i] != "--port") continue;
        if (modem.OpenPort(ctx.options[i + 1]) == cardlink::EngineResult::Ok && modem.InitModem() &&
            modem.SetErrorMode(1))
            return &modem;
    }
    std::fprintf(stderr, "give --port PATH of a card that answers\n");
    return nullptr;
}

const ShownDialogRegistration kPinAuth({
    "pin-auth",
    "CCfgPinAuthDlg (template 163) --port PATH",
    [](ShowContext& ctx) -> std::unique_ptr<QDialog> {
        cardlink::CCardModem* modem = Modem(ctx);
        if (!modem) return nullptr;
        auto dlg = std::make_unique<CCfgPinAuthDlg>(*modem);
        if (!dlg->InitFromCard()) return nullptr;
        return dlg;
    },
    [](ShowContext&, QDialog& d) {
        auto& dlg = static_cast<CCfgPinAuthDlg&>(d);
        const int result = dlg.DoModal();
        std::printf("lock=%d\nchanged=%d\n", dlg.m_nLock, dlg.m_bChanged);
        return result;
    },
});

const ShownDialogRegistration kPinChange({
    "pin-change",
    "CCfgPinChangeDlg (template 164) --port PATH",
    [](ShowContext& ctx) -> std::unique_ptr<QDialog> {
        cardlink::CCardModem* modem = Modem(ctx);
        if (!modem) return nullptr;
        auto dlg = std::make_unique<CCfgPinChangeDlg>(*modem);
        if (!dlg->InitFromCard()) return nullptr;
        return dlg;
    },
    [](ShowContext&, QDialog& d) {
        auto& dlg = static_cast<CCfgPinChangeDlg&>(d);
        const int result = dlg.DoModal();
        std::printf("changed=%d\n", dlg.m_bChanged);
        return result;
    },
});

const ShownDialogRegistration kAbout({
    "about",
    "CAboutDlg (template 100)",
    [](ShowContext&) -> std::unique_ptr<QDialog> { return std::make_unique<CAboutDlg>(); },
    nullptr,
});

}  // namespace
