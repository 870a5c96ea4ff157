// The dialogs of the main window's settings and help menus.
//   card-info [NUMBER [VERSION]]   the card information with these texts
//   utility-settings [always]      the utility settings on the defaults (or the always mode)
#include <cstdio>

#include "ShowDialogRegistry.h"
#include "app/CCfgUtilityDlg.h"
#include "security/CHelpCardInfoDlg.h"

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

}  // namespace
