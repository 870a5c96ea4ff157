#pragma once
// The figures of the connection just ended, shown once. The flag says whether
// that connection is still to be added to the period's figures (the user disconnected and it
// is recorded afterwards) or is in them already (the line dropped and it was recorded first).
#include "windows/kit/CReusableDlg.h"
#include "usage/ConnectionFigures.h"

class CUsageAccount;

class CDialupResultDlg : public CReusableDlg {
    Q_OBJECT
public:
    CDialupResultDlg(const CUsageAccount& usage, bool includeRunning, QWidget* parent = nullptr);

    // DoModal (CReusableDlg): IDOK by OK, IDCANCEL when closed.

    bool m_bIncludeRunning;
    // The six texts, filled when the dialog opens.
    ConnectionFigures m_figures;

protected:
    void OnInitDialog() override;

private:
    const CUsageAccount* m_pUsage;
};
