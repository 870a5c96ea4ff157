#include "windows/dialup/CCfgDialupEntryPropertiesDlg.h"

#include "windows/kit/MessageBox.h"
#include "windows/kit/ModalHook.h"
#include "dialup/Phonebook.h"
#include "platform/ppp/RasPhonebook.h"
#include "windows/kit/ControlIds.h"
#include "res/StringIds.h"
#include "ui_CCfgDialupEntryPropertiesDlg.h"

CCfgDialupEntryPropertiesDlg::CCfgDialupEntryPropertiesDlg(Phonebook& phonebook,
                                                           const std::string& name, QWidget* parent)
    : QDialog(parent),
      m_phonebook(phonebook),
      m_strName(name),
      ui_(std::make_unique<Ui::CCfgDialupEntryPropertiesDlg>()) {
    ui_->setupUi(this);
    connect(ui_->okButton, &QPushButton::clicked, this, &CCfgDialupEntryPropertiesDlg::accept);
    connect(ui_->cancelButton, &QPushButton::clicked, this, &CCfgDialupEntryPropertiesDlg::reject);
    ui_->entryNameText->setText(QString::fromStdString(name));
}

CCfgDialupEntryPropertiesDlg::~CCfgDialupEntryPropertiesDlg() = default;

int CCfgDialupEntryPropertiesDlg::DoModal() {
    return OnInitDialog() ? RunModal(*this) : IDCANCEL;
}

bool CCfgDialupEntryPropertiesDlg::OnInitDialog() {
    if (platform::RasGetEntryProperties(m_phonebook.Path(), m_strName, m_entry) !=
        platform::RasResult::Success) {
        ShowWriteError();  // nothing of the entry could be read, so nothing can be set
        return false;
    }
    m_properties = PropertiesOf(m_entry);
    std::vector<platform::RasDevInfo> devices;
    // No device list: the choices hold the entry's own modem only.
    (void)platform::RasEnumDevices(devices);
    for (const std::string& modem : ModemChoices(devices, m_properties.device))
        ui_->modemCombo->addItem(QString::fromStdString(modem));
    ui_->modemCombo->setCurrentText(QString::fromStdString(m_properties.device));
    ui_->dialStringEdit->setText(QString::fromStdString(m_properties.dialString));
    ui_->defaultRouteCheck->setChecked(m_properties.defaultRoute);
    ui_->headerCompressionCheck->setChecked(m_properties.ipHeaderCompression);
    ui_->softwareCompressionCheck->setChecked(m_properties.swCompression);
    return true;
}

void CCfgDialupEntryPropertiesDlg::accept() {
    EntryProperties p;
    p.device = ui_->modemCombo->currentText().toStdString();
    p.dialString = ui_->dialStringEdit->text().toStdString();
    p.defaultRoute = ui_->defaultRouteCheck->isChecked();
    p.ipHeaderCompression = ui_->headerCompressionCheck->isChecked();
    p.swCompression = ui_->softwareCompressionCheck->isChecked();
    if (!IsAcceptedDialString(p.dialString)) {
        ShowMessageText(this, IDS_ENTRY_CHECK_CAPTION,
                        QStringLiteral("ダイヤルには、数字と * # + , ; ! @ W P T A B C D のみを\n"
                                       "128文字以内で入力してください。"),
                        MB_ICONERROR);
        ui_->dialStringEdit->setFocus();
        ui_->dialStringEdit->selectAll();
        return;
    }
    platform::RasEntry entry = m_entry;
    ApplyProperties(p, entry);
    if (platform::RasSetEntryProperties(m_phonebook.Path(), m_strName, entry) !=
        platform::RasResult::Success) {
        ShowWriteError();
        return;
    }
    m_properties = p;
    QDialog::accept();
}
