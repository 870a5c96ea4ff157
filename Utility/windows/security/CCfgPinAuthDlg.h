#pragma once
// The PIN check at power-on switched on or off. The dialog talks to the card
// itself: it reads the current setting, asks for the PIN (CAuthPinDlg) and sends the change.
#include <QDialog>
#include <memory>

namespace cardlink {
class CCardModem;
}
namespace Ui {
class CCfgPinAuthDlg;
}

class CCfgPinAuthDlg : public QDialog {
    Q_OBJECT
public:
    explicit CCfgPinAuthDlg(cardlink::CCardModem& modem, QWidget* parent = nullptr);
    ~CCfgPinAuthDlg() override;

    // IDOK when the card took the change (m_bChanged 1) or the PIN ended up blocked
    // (m_bChanged 0); IDCANCEL when the user cancelled or the card failed (the communication
    // error was shown; a failed first read opens no window).
    int DoModal();
    // Reads the card's setting into the buttons (DoModal does it first); false after the
    // communication error.
    bool InitFromCard();

    cardlink::CCardModem* m_pModem;
    int m_nLock = 0;  // 0: 1026 (no PIN check), 1: 1025 (PIN check at power-on)
    int m_bChanged = 0;

protected:
    void accept() override;

private:
    void OnRadioClicked();

    std::unique_ptr<Ui::CCfgPinAuthDlg> ui_;
};
