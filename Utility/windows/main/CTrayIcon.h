#pragma once
// The utility's icon in the desktop's tray (icon id 1) on QSystemTrayIcon. It keeps the data
// block the window fills (icon resource, tip, balloon) and sends the fields a modify call names;
// the icon exists only between Add and Delete. A left click is reported as leftClicked (the
// window restores itself from the tray), a right click opens the tray menu at the pointer.
#include <QIcon>
#include <QMenu>
#include <QObject>
#include <optional>

#include "cardlink/CardAnswers.h"
#include <QPointer>
#include <QRect>
#include <QSystemTrayIcon>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "windows/main/TrayHostWatch.h"


class CTrayIcon : public QObject {
    Q_OBJECT
public:
    // Gives the 16 x 16 icon of an icon resource id (128, 133-146).
    using IconLoader = std::function<QIcon(int iconResourceId)>;

    // defaultTip is the tip shown while no connection is up (string 201).
    CTrayIcon(IconLoader loader, std::string defaultTip, QObject* parent = nullptr);
    ~CTrayIcon() override;

    // True when the desktop has a tray to show the icon in.
    static bool TrayAvailable();

    // The data block. Setting a field changes nothing on screen until Modify sends it.
    void Fill();  // icon 128, the default tip, no balloon: the block of a fresh add
    void SetIconField(int iconResourceId);
    void SetTipField(std::string_view text);  // cut to 127 bytes on a character boundary
    void ResetTipField();                     // back to the default tip
    // The default tip's second line (the registration, RoamingRules.h): the tip given at
    // construction, the line below it.
    void SetDefaultTipLine(std::optional<cardlink::Registration> registration);
    const std::string& DefaultTip() const { return defaultTip_; }
    void SetBalloonFields(std::string_view title, std::string_view text);  // 63 / 255 bytes
    int IconField() const { return iconId_; }
    const std::string& TipField() const { return tip_; }
    const std::string& BalloonTitleField() const { return balloonTitle_; }
    const std::string& BalloonTextField() const { return balloonText_; }

    // Shows the icon with the whole block. False, and nothing shown, when there is no tray.
    bool Add();
    // Sends the fields named by flags (kTrayIconField, kTrayTipField, kTrayInfoField); an empty
    // balloon takes a shown one away. No effect while the icon is not added.
    void Modify(unsigned flags);
    void Delete();
    bool IsAdded() const { return added_; }

    // The changes other parts of the window make while the window is in the tray (each is one
    // modify call; without the icon only the fields change):
    // the state or signal level changed: the state's icon; the tip field goes back to the
    // default tip, sent with the next tip change.
    void ModifyStateIcon(int iconResourceId);
    // the connection is up: icon 140 and the balloon "接続完了" / "接続先: " + entry name.
    void ModifyConnected(const std::string& entryName);
    // every second of a connection: the status tip (BuildConnectionTip).
    void ModifyConnectionTip(std::string_view tip);
    // the connection ended while the window is put away: the default tip.
    void ModifyDefaultTip();
    // any connection end: the balloon taken away; the icon field becomes 142 (ready), sent
    // with the next icon change.
    void ModifyConnectionEnded();

    // Where the desktop shows the icon; empty when it does not tell (or the icon is not added).
    QRect Geometry() const;

    // The tray menu (the window owns it and keeps its items enabled per state).
    void SetMenu(QMenu* menu);
    QMenu* Menu() const { return menu_; }

    // A tray notification from outside (a second copy of the utility): wParam the icon id,
    // lParam the mouse message. Returns what the notification's handler returns.
    int HandleTrayNotify(std::int64_t wParam, std::int64_t lParam);

    QSystemTrayIcon& Native() { return icon_; }

Q_SIGNALS:
    void leftClicked();
    // The tray the icon was in went away (the panel ended); the icon counts as deleted.
    void trayGone();

private:
    void OnActivated(QSystemTrayIcon::ActivationReason reason);
    void PopUpMenuAtCursor();

    void OnTrayGone();

    IconLoader loader_;
    std::string defaultTip_;
    std::string firstTipLine_;
    QSystemTrayIcon icon_;
    CTrayHostWatch hostWatch_;
    QPointer<QMenu> menu_;  // the window's, which may go first
    bool added_ = false;
    int iconId_ = 0;
    std::string tip_;
    std::string balloonTitle_;
    std::string balloonText_;
};
