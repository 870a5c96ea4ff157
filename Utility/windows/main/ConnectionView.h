#pragma once
// What the connection controller shows: the main window's connection controls and tray, the
// connecting, disconnecting, status and result dialogs, and the message boxes. ConnectionDialogs
// implements it over the window; every call comes on the user-interface thread. The dialogs are modal and keep
// the thread's events going, so the controller's events may arrive while one runs.
#include <QString>
#include <string>

class ConnectionView {
public:
    virtual ~ConnectionView() = default;

    // The entry chosen in combo box 1057, and choosing it again after the box was refilled (the
    // first item from the chosen one on whose text the name is a prefix, case-insensitive);
    // false when there is none any more.
    virtual std::string ChosenEntry() const = 0;
    virtual bool ChooseEntryAgain(const std::string& name) = 0;

    // Message boxes (caption and text string ids, the style's MB_ flags); the button pressed.
    virtual int ShowMessage(int captionId, int textId, unsigned style) = 0;
    virtual int ShowTextMessage(int captionId, const QString& text, unsigned style) = 0;
    // The question before a dial while roaming: whether to dial, and whether the user ticked
    // "do not ask again".
    struct RoamingAnswer {
        bool dial = false;
        bool dontAskAgain = false;
    };
    virtual RoamingAnswer AskRoamingDial(const std::string& entry) = 0;
    // With the cause in words below the text.
    virtual void ShowDetailedMessage(int captionId, const QString& text, const QString& detail,
                                     unsigned style) = 0;
    virtual void ShowCommError() = 0;
    virtual void BringToFront() = 0;

    // The connecting dialog: runs until FinishConnecting (IDOK) or a cancel, the user's or
    // CancelConnecting (IDCANCEL). FinishConnecting is queued, so the last text is shown first.
    virtual int RunConnecting() = 0;
    virtual bool ConnectingShown() const = 0;
    virtual void SetConnectingText(const QString& text) = 0;
    virtual void FinishConnecting() = 0;
    virtual void CancelConnecting() = 0;
    // The disconnecting dialog: runs until FinishDisconnecting (or its own time limit).
    virtual void RunDisconnecting() = 0;
    virtual bool DisconnectingShown() const = 0;
    virtual void FinishDisconnecting() = 0;
    // The result dialog; includeRunning: the connection is not yet in the period's figures.
    virtual void ShowResult(bool includeRunning) = 0;
    // The status dialog, when it is open: its refresh and its close, both queued.
    virtual bool StatusShown() const = 0;
    virtual void RefreshStatus() = 0;
    virtual void CloseStatus() = 0;

    // Button 1018 and menu items 32788, 32806: "disconnect" while connected, else "connect".
    virtual void SetConnectTexts(bool connected) = 0;
    virtual void SetConnectButtonEnabled(bool enabled) = 0;
    // Buttons 1018, 1019 and 1038 usable again.
    virtual void EnableCommandButtons() = 0;
    // Controls 1040, 1042 and 1044.
    virtual void ShowFigures(const std::string& entry, const std::string& time,
                             const std::string& volume) = 0;

    // The window as the tray sees it: shown (not put away in the tray), minimised.
    virtual bool WindowShown() const = 0;
    virtual bool IsMinimised() const = 0;
    virtual void PutAwayInTray() = 0;  // with its animation
    virtual void HideAway() = 0;       // disabled and hidden, its tray icon standing for it
    virtual void ShowConnectedInTray(const std::string& entry) = 0;  // icon and balloon
    virtual void ShowConnectionEnded() = 0;                          // the ready icon, no balloon
    virtual void ShowConnectionTip(const std::string& tip) = 0;
    // The period's forecast in one line as the tip of the volume shown (control 1044); empty
    // takes the tip away.
    virtual void ShowForecastLine(const std::string& line) = 0;
    virtual void ShowDefaultTip() = 0;
};
