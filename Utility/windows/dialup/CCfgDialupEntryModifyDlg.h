#pragma once
// One dial-up entry: its name (= APN), user name, password and dial string.
#include <QDialog>
#include <memory>
#include <string>

#include "dialup/ApnRows.h"
#include "dialup/DialupResults.h"

class EntryStore;

namespace Ui {
class CCfgDialupEntryModifyDlg;
}

class CCfgDialupEntryModifyDlg : public QDialog {
    Q_OBJECT
public:
    // names: the names of the ten slots; slotNumber 1 to 10; name: the entry to start with.
    CCfgDialupEntryModifyDlg(EntryStore& store, const CardApnList& names, int slotNumber,
                             const std::string& name, bool showDetails, bool nameEditable,
                             bool loadExisting, QWidget* parent = nullptr);
    ~CCfgDialupEntryModifyDlg() override;

    // Sets up the controls from the members (user name and password may be preset), then runs.
    int DoModal();
    void OnInitDialog();

    std::string m_strInitialName;
    std::string m_strName;
    std::string m_strStoredName;  // the name the entry has in the phonebook now
    std::string m_strUserName;
    std::string m_strPassword;
    std::string m_strDialString;
    int m_bPropertiesEdited = 0;
    // AcceptOtherModems: the entry's modem is not forced back to the card's.
    bool m_bAcceptOtherModems = false;

    // 詳細設定: the entry's properties, after the entry was created or renamed as typed.
    void OnDetails();

protected:
    void accept() override;
    void reject() override;

private:
    void UpdateData(bool save);
    // Shows the message for a refused name and puts the focus on it; true if refused.
    bool RefuseName(const DialupResult& validation);
    // Shows the message for a user name or password that cannot be dialled as typed; true if
    // refused.
    bool RefuseCredentials();

    EntryStore& m_store;
    CardApnList m_names;
    int m_nSlotNumber;
    bool m_bShowDetails;
    bool m_bNameEditable;
    bool m_bLoadExisting;
    std::unique_ptr<Ui::CCfgDialupEntryModifyDlg> ui_;
};
