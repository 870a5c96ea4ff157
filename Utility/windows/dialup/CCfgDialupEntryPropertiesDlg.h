#pragma once
// The properties of one entry as the private phonebook holds them (the 詳細設定 of the entry
// dialog): the modem it dials through, chosen from the RAS devices, its dial string, and the
// PPP options our dial honours. Every field is read from the entry and written back to it.
#include <QDialog>
#include <memory>
#include <string>

#include "dialup/EntryProperties.h"

class Phonebook;
namespace Ui {
class CCfgDialupEntryPropertiesDlg;
}

class CCfgDialupEntryPropertiesDlg : public QDialog {
    Q_OBJECT
public:
    CCfgDialupEntryPropertiesDlg(Phonebook& phonebook, const std::string& name,
                                 QWidget* parent = nullptr);
    ~CCfgDialupEntryPropertiesDlg() override;

    // IDOK once the entry was written; IDCANCEL (also when the entry cannot be read: its
    // message shown).
    int DoModal();
    // Reads the entry into the controls; false (its message shown) when it cannot be read.
    bool OnInitDialog();

    EntryProperties m_properties;

protected:
    void accept() override;

private:
    Phonebook& m_phonebook;
    std::string m_strName;
    platform::RasEntry m_entry;
    std::unique_ptr<Ui::CCfgDialupEntryPropertiesDlg> ui_;
};
