#include "windows/usage/CCfgHistoryTotalEntryPage.h"

#include "windows/kit/ControlIds.h"
#include "ui_CCfgHistoryTotalEntryPage.h"
#include "usage/CUsageAccount.h"
#include "usage/HistoryTotals.h"

CCfgHistoryTotalEntryPage::CCfgHistoryTotalEntryPage(CUsageAccount& account, QWidget* parent)
    : QWidget(parent), m_pAccount(&account), ui_(std::make_unique<Ui::CCfgHistoryTotalEntryPage>()) {
    ui_->setupUi(this);
    ApplyControlIds(this);
    OnInitPage();
    connect(ui_->id1052, &QComboBox::currentIndexChanged, this,
            &CCfgHistoryTotalEntryPage::OnSelChange);
}

CCfgHistoryTotalEntryPage::~CCfgHistoryTotalEntryPage() = default;

void CCfgHistoryTotalEntryPage::OnInitPage() {
    ui_->id1052->clear();
    (void)m_pAccount->HistoryDb.GetEntryNames(m_entries);  // unreadable: no names to choose
    for (const auto& e : m_entries) ui_->id1052->addItem(QString::fromStdString(e));
    if (!m_entries.empty()) {
        ui_->id1052->setCurrentIndex(0);
        OnSelChange(0);
    }
}

void CCfgHistoryTotalEntryPage::OnSelChange(int index) {
    if (index < 0 || index >= static_cast<int>(m_entries.size())) return;
    EntryFigures f;
    if (!ReadEntryFigures(*m_pAccount, m_entries[static_cast<std::size_t>(index)], f)) return;
    ui_->id1116->setText(QString::fromStdString(f.time));
    ui_->id1117->setText(QString::fromStdString(f.sent));
    ui_->id1118->setText(QString::fromStdString(f.received));
}
