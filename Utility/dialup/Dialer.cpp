#include "dialup/Dialer.h"

#include <utility>

#include "dialup/DialEntryLookup.h"
#include "dialup/EntryStore.h"
#include "dialup/HeldConnection.h"
#include "dialup/LinkRelease.h"

platform::RasResult Dialer::Dial(const std::string& entryName, Progress progress) {
    const std::string& phonebook = store_.Book().Path();
    // The stored parameters are read if they can be; a failure only leaves them empty.
    StoredDialEntry stored = LookUpDialEntry(phonebook, entryName);
    // The store wins over the phonebook's credentials.
    if (const int slot = store_.FindEntrySlot(entryName); slot >= 0)
        stored.credentials = {store_.EntryUserName(slot), store_.EntryPassword(slot)};
    held_.BeginDial(entryName);
    if (stored.result != platform::RasResult::Success) return stored.result;
    platform::PppDialRequest request =
        DialRequestOf(phonebook, entryName, stored.entry, stored.port, stored.credentials);
    request.peersName = platform::RasPeersName();
    const platform::StartedDial started =
        platform::StartPppd(request, stored.credentials.password, {std::move(progress), {}});
    held_.SetHandle(started.handle);
    if (started.result != platform::RasResult::Success) HangUp(true);
    return started.result;
}

void Dialer::HangUp(bool wait) {
    const platform::HRasConn conn = held_.Handle();
    if (conn == 0) return;
    if (wait)
        HangUpAndRelease(conn);
    else
        // A handle the layer no longer knows is let go all the same: there is nothing to end.
        (void)platform::RasHangUp(conn);
    held_.ReleaseHandle();
}

bool Dialer::IsConnected() const {
    const platform::HRasConn conn = held_.Handle();
    platform::RasConnStatus status;
    return conn != 0 &&
           platform::RasGetConnectStatus(conn, status) == platform::RasResult::Success &&
           status.state == platform::DialStep::Connected;
}

platform::HRasConn Dialer::Handle() const {
    return held_.Handle();
}

std::string Dialer::FailureDetail() const {
    return platform::RasDialFailureDetail(held_.Handle());
}

std::string Dialer::StartFailureDetail() {
    return platform::RasDialFailureDetail(0);
}
