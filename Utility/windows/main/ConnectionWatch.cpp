#include "windows/main/ConnectionWatch.h"

#include <cstdio>

#include "common/Format.h"
#include "dialup/ConnectionMonitor.h"
#include "dialup/Dialer.h"
#include "res/StringIds.h"
#include "usage/CUsageAccount.h"
#include "usage/EarlyWarning.h"
#include "usage/ForecastPageRules.h"
#include "usage/ForecastReading.h"
#include "usage/HistoryOpenMessage.h"
#include "windows/kit/MessageBox.h"
#include "windows/kit/ResText.h"
#include "windows/main/ConnectionCardSide.h"
#include "windows/main/ConnectionView.h"
#include "windows/main/EventTurns.h"
#include "windows/rules/StatusTip.h"

namespace {
constexpr int kRefreshMs = 1000;
}  // namespace

ConnectionWatch::ConnectionWatch(CUsageAccount& usage, ConnectionMonitor& monitor,
                                 const Dialer& dialer, ConnectionView& view,
                                 ConnectionCardSide& card, EventTurns& turns, QObject* parent)
    : QObject(parent),
      usage_(usage),
      monitor_(monitor),
      dialer_(dialer),
      view_(view),
      card_(card),
      turns_(turns),
      journal_(usage) {
    refreshTimer_.setInterval(kRefreshMs);
    connect(&refreshTimer_, &QTimer::timeout, this, [this] {
        // During a synchronous hang-up or a card exchange's pause the next tick refreshes.
        if (!turns_.Waiting()) Refresh();
    });
}

ConnectionWatch::~ConnectionWatch() = default;

void ConnectionWatch::UseForecastSettings(const std::string& iniPath) {
    earlyWarning_ = std::make_unique<EarlyWarning>(iniPath);
}

bool ConnectionWatch::IsAway() const {
    return !view_.WindowShown() || view_.IsMinimised();
}

void ConnectionWatch::OnConnectionChange(const ConnectionChange& change) {
    const MainWindowState& s = card_.State();
    usage_.FollowConnection(change.snapshot);
    switch (change.event) {
        case ConnectionEvent::Up:  // a connection over the card's modem came up
            if (s.m_state != OwnConnection) {
                // Another program made it.
                card_.SetStateBeforeConnection(s.m_state);
                card_.SetState(ForeignConnection);
                card_.UpdateControls();
                view_.SetConnectTexts(true);
            }
            connectionUnrecorded_ = true;
            refreshTimer_.start();
            Refresh();
            journal_.Keep(true, card_.State().m_state == OwnConnection);
            break;
        case ConnectionEvent::Down:
            // A line that dropped by itself ends when the monitor saw it.
            usage_.ConnectionEndSeen(change.snapshot.end);
            refreshTimer_.stop();
            if (view_.StatusShown()) view_.CloseStatus();
            if (!sessionEndRecorded_ && connectionUnrecorded_)
                SayIfUnrecorded(usage_.RecordConnection(false), true);
            connectionUnrecorded_ = false;
            sessionEndRecorded_ = false;  // a session that went on records its next one
            if (s.m_state == ForeignConnection) {
                card_.SetState(TakeStateAfterConnection(card_));
                view_.SetConnectTexts(false);
                view_.SetConnectButtonEnabled(true);
                card_.UpdateControls();
            } else if (s.m_state == OwnConnection) {
                Q_EMIT ownLineLost();
            }
            view_.ShowForecastLine({});
            if (IsAway()) view_.ShowDefaultTip();
            break;
        case ConnectionEvent::HangUpDone:
            if (view_.DisconnectingShown()) view_.FinishDisconnecting();
            break;
    }
}

void ConnectionWatch::Refresh() {
    if (usage_.IsPeriodOver()) usage_.ReloadPeriodTotals();
    // The figures change when they are counted; the monitor's own steps come as changes.
    if (monitor_.UpdateStatistics()) usage_.FollowConnection(monitor_.Snapshot());
    const ConnectionSnapshot c = usage_.Connection();
    const std::int64_t bytes = c.sent + c.received;
    const std::string time = FormatConnectionTime(c.milliseconds);
    std::string volume;
    FormatByteCount64(volume, static_cast<std::uint64_t>(bytes < 0 ? 0 : bytes) / 1024, false,
                      false);
    volume += " kBytes";
    view_.ShowFigures(c.entry, time, volume);
    if (usage_.CheckChargeNotice(bytes)) {
        view_.BringToFront();
        view_.ShowMessage(IDS_CHARGE_NOTICE_CAPTION, IDS_CHARGE_NOTICE_TEXT, MB_ICONWARNING);
    }
    // The period's forecast: two reads of the day sums a second.
    const platform::LocalTime now = platform::LocalNow();
    const ForecastReading forecast = ReadPeriodForecast(usage_, now, true);
    if (earlyWarning_ && earlyWarning_->Check(forecast, now)) {
        view_.BringToFront();
        const std::string when =
            platform::FormatLocalTime(*forecast.forecast.noticeAt, "%Y/%m/%d %H:%M");
        view_.ShowTextMessage(IDS_EARLY_WARNING_CAPTION,
                              ResText(IDS_EARLY_WARNING_TEXT).arg(QString::fromStdString(when)),
                              MB_ICONWARNING);
    }
    view_.ShowForecastLine(ForecastTipLine(forecast));
    if (IsAway())
        view_.ShowConnectionTip(BuildConnectionTip(ResText(IDS_PRODUCT_NAME).toStdString(),
                                                   c.entry, time, volume,
                                                   ForecastTipLines(forecast)));
    if (view_.StatusShown()) view_.RefreshStatus();
    if (connectionUnrecorded_ && !sessionEndRecorded_)
        journal_.Keep(false, card_.State().m_state == OwnConnection);
}

void ConnectionWatch::RecordForSessionEnd() {
    SayIfUnrecorded(usage_.RecordConnection(true), false);
    sessionEndRecorded_ = true;
}

void ConnectionWatch::RecordEndedConnection() {
    if (!connectionUnrecorded_ || sessionEndRecorded_ || dialer_.IsConnected()) return;
    // The monitor may have seen the end without telling it (it was being stopped).
    const ConnectionSnapshot c = monitor_.Snapshot();
    if (c.state == ConnectionState::Ended) usage_.ConnectionEndSeen(c.end);
    SayIfUnrecorded(usage_.RecordConnection(!usage_.ConnectionEnd().has_value()), true);
    connectionUnrecorded_ = false;
}

void ConnectionWatch::SayIfUnrecorded(HistoryResult recorded, bool showBox) {
    const HistoryResult opened = usage_.HistoryDb.LastOpenResult();
    const std::string why = HistoryRecordFailureText(usage_.HistoryDb.Path(), recorded, opened);
    if (why.empty()) return;
    std::fprintf(stderr, "zr5ka-utility: %s\n", why.c_str());
    if (showBox)
        view_.ShowMessage(IDS_HISTORY_CAPTION, HistoryRecordMessageId(recorded, opened),
                          MB_ICONWARNING);
}
