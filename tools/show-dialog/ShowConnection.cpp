// The connecting and disconnecting waits and the status and result dialogs, on figures made
// up here (nothing is dialled). Options:
//   connecting                 runs through the dial's progress texts, then ends with OK
//   disconnecting [SECONDS]    ends with OK after SECONDS (default 3)
//   status [PLAN]              counts up once a second as a running connection would
//   result [PLAN] [--recorded] the flag clear: the connection is already in the period
// PLAN: none, metered, cap (the flat cap reached) or twostage (default).
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ShowDialogRegistry.h"
#include "windows/dialup/CDialupConnectingDlg.h"
#include "windows/dialup/CDialupDisconnectingDlg.h"
#include "dialup/CDialupManager.h"
#include "windows/kit/ResText.h"
#include "windows/usage/CCfgDialupStatusDlg.h"
#include "windows/usage/CDialupResultDlg.h"

namespace {

CDialupManager& Dialup() {
    static CDialupManager dialup;
    return dialup;
}

bool HasOption(const ShowContext& ctx, const char* option) {
    for (const std::string& o : ctx.options)
        if (o == option) return true;
    return false;
}

// A connection of 01:02:05 with 1.5 MB moved, in a period that had 2 MB before it.
void PrepareFigures(const ShowContext& ctx) {
    CDialupManager& d = Dialup();
    ChargeSettings& s = d.Usage();
    s.PacketSize = 128;
    if (HasOption(ctx, "metered")) {
        s.ChargeType = 0;
        s.PacketCharge2 = 0.2;
    } else if (HasOption(ctx, "cap")) {
        s.ChargeType = 2;
        s.PacketCharge2 = 0.2;
        s.MaxCharge2 = 3000;
    } else if (!HasOption(ctx, "none")) {
        s.ChargeType = 3;
        s.PacketCharge2 = 0.05;
        s.FreePackets = 20000;
        s.FreeCall1 = 1000;
        s.MaxCharge2 = 5000;
    }
    d.Usage().RecomputePlan();
    d.Usage().PeriodBytes = 2000000;
    ConnectionSnapshot c;
    c.state = ConnectionState::Up;
    c.entry = "mobile.quillon.ne.jp";
    c.milliseconds = 3725000;
    c.sent = 312345;
    c.received = 1234567;
    d.Usage().FollowConnection(c);
}

const ShownDialogRegistration kConnecting({
    "connecting",
    "CDialupConnectingDlg (template 181): the progress of a dial, then OK",
    [](ShowContext&) -> std::unique_ptr<QDialog> {
        return std::make_unique<CDialupConnectingDlg>();
    },
    [](ShowContext&, QDialog& d) {
        auto& dlg = static_cast<CDialupConnectingDlg&>(d);
        static const int steps[] = {IDS_DIAL_OPEN_PORT,        IDS_DIAL_CONNECT_DEVICE,
                                    IDS_DIAL_DEVICE_CONNECTED, IDS_DIAL_AUTHENTICATE,
                                    IDS_DIAL_AUTHENTICATED,    IDS_DIAL_CONNECTED};
        int next = 0;
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, &dlg, [&] {
            if (next < static_cast<int>(std::size(steps)))
                dlg.SetProgressText(ResText(steps[next++]));
            else
                dlg.PostOk();
        });
        timer.start(800);
        return dlg.DoModal();
    },
});

const ShownDialogRegistration kDisconnecting({
    "disconnecting",
    "CDialupDisconnectingDlg (template 223) [SECONDS]",
    [](ShowContext&) -> std::unique_ptr<QDialog> {
        return std::make_unique<CDialupDisconnectingDlg>();
    },
    [](ShowContext& ctx, QDialog& d) {
        auto& dlg = static_cast<CDialupDisconnectingDlg&>(d);
        const int seconds = ctx.options.empty() ? 3 : std::atoi(ctx.options.front().c_str());
        QTimer::singleShot(seconds * 1000, &dlg, [&dlg] { dlg.SendOk(); });
        return dlg.DoModal();
    },
});

const ShownDialogRegistration kStatus({
    "status",
    "CCfgDialupStatusDlg (template 179) [none|metered|cap|twostage]",
    [](ShowContext& ctx) -> std::unique_ptr<QDialog> {
        PrepareFigures(ctx);
        return std::make_unique<CCfgDialupStatusDlg>(Dialup().Usage());
    },
    [](ShowContext&, QDialog& d) {
        auto& dlg = static_cast<CCfgDialupStatusDlg&>(d);
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, &dlg, [&dlg] {
            CUsageAccount& usage = Dialup().Usage();
            ConnectionSnapshot c = usage.Connection();
            c.milliseconds += 1000;
            c.sent += 2345;
            c.received += 34567;
            usage.FollowConnection(c);
            dlg.PostRefresh();
        });
        timer.start(1000);
        return dlg.DoModal();
    },
});

const ShownDialogRegistration kResult({
    "result",
    "CDialupResultDlg (template 180) [none|metered|cap|twostage] [--recorded]",
    [](ShowContext& ctx) -> std::unique_ptr<QDialog> {
        PrepareFigures(ctx);
        return std::make_unique<CDialupResultDlg>(Dialup().Usage(), !HasOption(ctx, "--recorded"));
    },
    [](ShowContext&, QDialog& d) { return static_cast<CDialupResultDlg&>(d).DoModal(); },
});

}  // namespace
