#include "windows/usage/CCfgHistoryTotalEntryPage.h"

#include "windows/kit/ControlIds.h"
#include "ui_CCfgHistoryTotalEntryPage.h"
#include "usage/CUsageAccount.h"
#include "usage/HistoryTotals.h"

CCfgHistoryTotalEntryPage::CCfgHistoryTotalEntryPage(CUsageAccount& account, QWidget* parent)
    : QWidget(parent), m_pAccount(&account), ui_(std::make_unique<Ui::CCfgHistoryTotalEntryPage>()) {
    ui_->setupUi(this);
    OnInitPage();
    connect(ui_->entryCombo, &QComboBox::currentIndexChanged, this,
            &CCfgHistoryTotalEntryPage::OnSelChange);
}

CCfgHistoryTotalEntryPage::~CCfgHistoryTotalEntryPage() = default;

void CCfgHistoryTotalEntryPage::OnInitPage() {
    ui_->entryCombo->clear();
    (void)m_pAccount->HistoryDb.GetEntryNames(m_entries);  // unreadable: no names to choose
    for (const auto& e : m_entries) ui_->entryCombo->addItem(QString::fromStdString(e));
    if (!m_entries.empty()) {
        ui_->entryCombo->setCurrentIndex(0);
        OnSelChange(0);
    }
}

void CCfgHistoryTotalEntryPage::OnSelChange(int index) {
    if (index < 0 || index >= static_cast<int>(m_entries.size())) return;
    EntryFigures f;
    if (!ReadEntryFigures(*m_pAccount, m_entries[static_cast<std::size_t>(index)], f)) return;
    ui_->duration->setText(QString::fromStdString(f.time));
    ui_->sent->setText(QString::fromStdString(f.sent));
    ui_->received->setText(QString::fromStdString(f.received));
}
