// The PIN and PUK dialogs. Option: the remaining count (default 3, resp. 10).
#include <cstdio>
#include <cstdlib>

#include "ShowDialogRegistry.h"
#include "windows/security/CAuthPinDlg.h"
#include "windows/security/CAuthPukDlg.h"

namespace {
// Only the first option counts. atoi returns 0 for text that does not begin with a number, so
// "abc" gives 0, not the fallback; with no options the PIN dialog gets 3.
int Remaining(const ShowContext& ctx, int fallback) {
    return ctx.options.empty() ? fallback : std::atoi(ctx.options.front().c_str());
}

const ShownDialogRegistration kPin({
    "pin",
    "CAuthPinDlg (template 131) [REMAINING]",
    [](ShowContext& ctx) -> std::unique_ptr<QDialog> {
        return std::make_unique<CAuthPinDlg>(Remaining(ctx, 3));
    },
    [](ShowContext&, QDialog& d) {
        auto& dlg = static_cast<CAuthPinDlg&>(d);
        const int result = dlg.DoModal();
        // The dialog object outlives DoModal, so its field can still be read here; the line is
        // printed whatever the result.
        std::printf("pin_length=%zu\n", dlg.m_strPin.size());  // never the code itself
        return result;
    },
});

const ShownDialogRegistration kPuk({
    "puk",
    "CAuthPukDlg (template 132) [REMAINING]",
    [](ShowContext& ctx) -> std::unique_ptr<QDialog> {
        return std::make_unique<CAuthPukDlg>(Remaining(ctx, 10));
    },
    nullptr,
});
}  // namespace
