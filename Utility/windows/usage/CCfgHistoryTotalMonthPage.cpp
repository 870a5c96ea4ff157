#include "windows/usage/CCfgHistoryTotalMonthPage.h"

#include "windows/kit/ControlIds.h"
#include "ui_CCfgHistoryTotalMonthPage.h"
#include "usage/CUsageAccount.h"
#include "usage/HistoryTotals.h"

CCfgHistoryTotalMonthPage::CCfgHistoryTotalMonthPage(CUsageAccount& account, QWidget* parent)
    : QWidget(parent), m_pAccount(&account), ui_(std::make_unique<Ui::CCfgHistoryTotalMonthPage>()) {
    ui_->setupUi(this);
    OnInitPage();
    connect(ui_->monthCombo, &QComboBox::currentIndexChanged, this,
            &CCfgHistoryTotalMonthPage::OnSelChange);
}

CCfgHistoryTotalMonthPage::~CCfgHistoryTotalMonthPage() = default;

void CCfgHistoryTotalMonthPage::OnInitPage() {
    ui_->monthCombo->clear();
    // No history gives an empty month list, which the page shows as it is.
    (void)m_pAccount->GetHistoryPeriods(m_periods, m_pAccount->ChargeDay);
    QStringList items;
    items.reserve(static_cast<qsizetype>(m_periods.size()));
    for (const auto& p : m_periods) items.append(QString::fromStdString(p));
    ui_->monthCombo->addItems(items);  // at once: a hand-edited file may span centuries of periods
    if (!m_periods.empty()) {
        ui_->monthCombo->setCurrentIndex(0);
        OnSelChange(0);
    }
}

void CCfgHistoryTotalMonthPage::OnSelChange(int index) {
    if (index < 0 || index >= static_cast<int>(m_periods.size())) return;
    MonthFigures f;
    if (!ReadMonthFigures(*m_pAccount, m_periods[static_cast<std::size_t>(index)], f)) return;
    ui_->duration->setText(QString::fromStdString(f.time));
    ui_->sent->setText(QString::fromStdString(f.sent));
    ui_->received->setText(QString::fromStdString(f.received));
    ui_->charge->setText(QString::fromStdString(f.charge));
    ui_->freeAllowance->setText(QString::fromStdString(f.freeLeft));
    ui_->flatRate->setText(QString::fromStdString(f.capLeft));
}
