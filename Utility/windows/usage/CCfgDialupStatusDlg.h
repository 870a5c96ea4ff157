#pragma once
// The figures of the connection that is up: time, bytes sent and received, the
// period's estimated charge with the running connection, and what is left of the free
// allowance and of the way to the flat cap, read from the accounting, which follows the
// connection's snapshots. Built once with the main window; the menu and tray commands run it,
// the one-second update refreshes it, the end of the connection closes it.
#include "windows/kit/CReusableDlg.h"
#include "usage/ConnectionFigures.h"

class CUsageAccount;

class CCfgDialupStatusDlg : public CReusableDlg {
    Q_OBJECT
public:
    explicit CCfgDialupStatusDlg(const CUsageAccount& usage, QWidget* parent = nullptr);

    // DoModal (CReusableDlg): IDOK by OK, IDCANCEL when closed; while it runs already, a
    // second DoModal only brings it to the front (kDialogAlreadyRunning).

    // The one-second update (the refresh message): a queued OnStatusRefresh.
    void PostRefresh();
    // The connection went down (the close message): a queued close; IDCANCEL.
    void PostClose() { PostEnd(IDCANCEL); }

    // The six texts as last shown.
    ConnectionFigures m_figures;

public Q_SLOTS:
    // Reads the figures again and shows them (nothing while no run is open).
    void OnStatusRefresh();

protected:
    void OnInitDialog() override;

private:
    void UpdateFigures();

    const CUsageAccount* m_pUsage;
};
