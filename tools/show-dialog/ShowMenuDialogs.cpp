// The dialogs of the main window's settings and help menus.
//   card-info [NUMBER [VERSION]]   the card information with these texts
#include "ShowDialogRegistry.h"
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

}  // namespace
