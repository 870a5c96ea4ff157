#include "windows/usage/CCfgDialupStatusDlg.h"

#include "usage/CUsageAccount.h"
#include "windows/usage/FiguresLayout.h"

namespace {
const FiguresTemplate kStatusTemplate = {
    "ダイヤルアップ通信状態",
    "通信状態",
    1123,
    1124,
    1130,
    {1125, 1126, 1127, 1128, 1129, 1131},
    {1139, 1140, 1141, 1142, 1143, 1144},
};
}  // namespace

CCfgDialupStatusDlg::CCfgDialupStatusDlg(const CUsageAccount& usage, QWidget* parent)
    : CReusableDlg(parent), m_pUsage(&usage) {
    BuildFiguresLayout(*this, kStatusTemplate);
}

void CCfgDialupStatusDlg::PostRefresh() {
    QMetaObject::invokeMethod(this, &CCfgDialupStatusDlg::OnStatusRefresh, Qt::QueuedConnection);
}

void CCfgDialupStatusDlg::OnStatusRefresh() {
    // A refresh queued just before the dialog closed finds no window to fill.
    if (IsRunning()) UpdateFigures();
}

void CCfgDialupStatusDlg::OnInitDialog() {
    UpdateFigures();
}

void CCfgDialupStatusDlg::UpdateFigures() {
    // While the dialog is open the connection is up and not yet recorded.
    m_figures = ReadConnectionFigures(*m_pUsage, true);
    ShowFigures(*this, kStatusTemplate, m_figures);
}
