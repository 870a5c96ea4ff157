#include "windows/dialup/CCfgDialupSheet.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "windows/kit/ControlIds.h"
#include "windows/kit/ModalHook.h"
#include "windows/dialup/CCfgDialupEntryPage.h"
#include "windows/kit/ResText.h"
#include "res/StringIds.h"
#include "windows/usage/CCfgDialupCountPage.h"

CCfgDialupSheet::CCfgDialupSheet(ApnSyncTarget& target, ChargeSettings& charge,
                                 bool acceptOtherModems, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("CCfgDialupSheet"));
    setWindowTitle(ResText(IDS_DIALUP_SHEET_CAPTION));
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("pages"));
    m_entryPage = new CCfgDialupEntryPage(target, acceptOtherModems, m_pages);
    m_countPage = new CCfgDialupCountPage(charge, m_pages);
    m_pages->addTab(m_entryPage, m_entryPage->windowTitle());
    m_pages->addTab(m_countPage, m_countPage->windowTitle());
    m_entryPage->onChanged = [this] { CancelToClose(); };

    m_okButton = new QPushButton(QStringLiteral("OK"), this);
    m_okButton->setObjectName(QStringLiteral("okButton"));
    SetControlId(m_okButton, 1);
    m_okButton->setDefault(true);
    m_cancelButton = new QPushButton(QStringLiteral("キャンセル"), this);
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    SetControlId(m_cancelButton, 2);
    connect(m_okButton, &QPushButton::clicked, this, &CCfgDialupSheet::accept);
    connect(m_cancelButton, &QPushButton::clicked, this, &CCfgDialupSheet::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_okButton);
    buttons->addWidget(m_cancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(m_pages);
    layout->addLayout(buttons);
    connect(m_pages, &QTabWidget::currentChanged, this, &CCfgDialupSheet::OnPageChanging);
}

CCfgDialupSheet::~CCfgDialupSheet() = default;

int CCfgDialupSheet::DoModal() {
    m_pages->setCurrentIndex(0);
    return RunModal(*this);
}

void CCfgDialupSheet::CancelToClose() {
    m_cancelButton->setText(QStringLiteral("閉じる"));
}

// A page is left only when its check passes; the tab then goes back to it.
void CCfgDialupSheet::OnPageChanging(int index) {
    if (m_bRevertingPage) return;
    if (m_pages->widget(m_nActivePage) == m_countPage && !m_countPage->OnKillActive()) {
        m_bRevertingPage = true;
        m_pages->setCurrentIndex(m_nActivePage);
        m_bRevertingPage = false;
        return;
    }
    m_nActivePage = index;
}

void CCfgDialupSheet::accept() {
    if (m_pages->currentWidget() == m_countPage && !m_countPage->OnKillActive()) return;
    m_entryPage->OnOK();
    m_countPage->OnOK();
    QDialog::accept();
}
