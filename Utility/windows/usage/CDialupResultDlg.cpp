#include "windows/usage/CDialupResultDlg.h"

#include "usage/CUsageAccount.h"
#include "windows/usage/FiguresLayout.h"

namespace {
const FiguresTemplate kResultTemplate = {
    "今回の利用状況",
    "通信結果",
    1131,
    1132,
    1138,
    {1133, 1134, 1135, 1136, 1137, 1139},
    {1140, 1141, 1142, 1143, 1144, 1145},
};
}  // namespace

CDialupResultDlg::CDialupResultDlg(const CUsageAccount& usage, bool includeRunning, QWidget* parent)
    : CReusableDlg(parent), m_bIncludeRunning(includeRunning), m_pUsage(&usage) {
    BuildFiguresLayout(*this, kResultTemplate);
}

void CDialupResultDlg::OnInitDialog() {
    m_figures = ReadConnectionFigures(*m_pUsage, m_bIncludeRunning);
    ShowFigures(*this, kResultTemplate, m_figures);
}
