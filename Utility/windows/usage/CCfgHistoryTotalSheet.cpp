#include "windows/usage/CCfgHistoryTotalSheet.h"

#include <QPushButton>
#include <QTabWidget>

#include "windows/kit/ControlIds.h"
#include "windows/kit/DialogFrame.h"
#include "windows/kit/MessageBox.h"
#include "windows/kit/ModalHook.h"
#include "windows/kit/ResImages.h"
#include "windows/kit/ResText.h"
#include "res/StringIds.h"
#include "windows/usage/CCfgHistoryTotalEntryPage.h"
#include "windows/usage/CCfgHistoryTotalMonthPage.h"
#include "windows/usage/CForecastPage.h"
#include "windows/usage/CHistoryChartPage.h"
#include "windows/usage/CSignalTimelinePage.h"
#include "usage/CUsageAccount.h"
#include "usage/HistoryOpenMessage.h"

namespace {
constexpr int kMargin = 7;
constexpr int kButtonW = 80;
constexpr int kButtonH = 25;
constexpr int kButtonGap = 6;
constexpr int kOkShift = 60;  // the OK button's move to the left once Cancel is hidden
}  // namespace

CCfgHistoryTotalSheet::CCfgHistoryTotalSheet(CUsageAccount& account, QWidget* parent)
    : QDialog(parent), m_pAccount(&account) {
    setWindowTitle(ResText(IDS_TOTALS_SHEET_CAPTION));
    setWindowIcon(ResIcon(IDR_MAINFRAME));
    SetDialogFrame(*this, DialogFrame::kModal);
    m_tabs = new QTabWidget(this);
    m_month = new CCfgHistoryTotalMonthPage(account);
    m_entry = new CCfgHistoryTotalEntryPage(account);
    m_chart = new CHistoryChartPage(account);
    m_tabs->addTab(m_month, QStringLiteral("月別"));
    m_tabs->addTab(m_entry, QStringLiteral("接続先別"));
    m_tabs->addTab(m_chart, ResText(IDS_HISTORY_CHART_PAGE));
    m_forecast = new CForecastPage(account);
    m_tabs->addTab(m_forecast, ResText(IDS_FORECAST_PAGE));
    m_signal = new CSignalTimelinePage(account);
    m_tabs->addTab(m_signal, QStringLiteral("電波"));
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("okButton"));
    SetControlId(m_ok, 1);
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("キャンセル"), this);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    SetControlId(m_cancel, 2);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The sheet's size: the largest page, the buttons below it.
    const QSize page = m_tabs->sizeHint().expandedTo(QSize(480, 330));
    m_tabs->setGeometry(kMargin, kMargin, page.width(), page.height());
    const int w = page.width() + 2 * kMargin;
    const int y = kMargin + page.height() + kMargin;
    m_cancel->setGeometry(w - kMargin - kButtonW, y, kButtonW, kButtonH);
    m_ok->setGeometry(w - kMargin - 2 * kButtonW - kButtonGap, y, kButtonW, kButtonH);
    setFixedSize(w, y + kButtonH + kMargin);
    OnInitDialog();
}

int CCfgHistoryTotalSheet::DoModal() {
    return RunModal(*this);
}

void CCfgHistoryTotalSheet::OnInitDialog() {
    m_cancel->hide();
    m_ok->move(m_ok->x() - kOkShift, m_ok->y());
}

void CCfgHistoryTotalSheet::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    CHistoryDb& db = m_pAccount->HistoryDb;
    if (!db.IsOpen() && !m_warned) {
        m_warned = true;
        ShowMessage(this, IDS_HISTORY_CAPTION, HistoryOpenMessageId(db.LastOpenResult()),
                    MB_OK | MB_ICONWARNING);
    }
}
