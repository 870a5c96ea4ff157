#include "dialup/Dialer.h"

#include <utility>

#include "dialup/DialEntryLookup.h"
#include "dialup/EntryStore.h"
#include "dialup/HeldConnection.h"
#include "dialup/LinkRelease.h"

int Dialer::Dial(const std::string& entryName, Progress progress) {
    platform::RasDialInput params;
    params.szEntryName = entryName;
    platform::RasDialTarget target;
    // The stored parameters are read if they can be; a failure only leaves them empty.
    const int lookup = LookUpDialEntry(store_.Book().Path(), params.szEntryName, target, params);
    // The store wins over the phonebook's credentials.
    if (const int slot = store_.FindEntrySlot(entryName); slot >= 0) {
        params.szUserName = store_.EntryUserName(slot);
        params.szPassword = store_.EntryPassword(slot);
    }
    held_.BeginDial(params.szEntryName);
    if (lookup != 0) return lookup;
    platform::HRasConn handle = 0;
    const int rc = platform::RasDial(target, params, {std::move(progress), {}}, handle);
    held_.SetHandle(handle);
    if (rc != 0) {
        HangUp(true);
        return rc;
    }
    return 0;
}

int Dialer::HangUp(bool wait) {
    const platform::HRasConn conn = held_.Handle();
    if (conn == 0) return 0;
    if (wait)
        HangUpAndRelease(conn);
    else
        platform::RasHangUp(conn);
    held_.ReleaseHandle();
    return 0;
}

bool Dialer::IsConnected() const {
    const platform::HRasConn conn = held_.Handle();
    platform::RasConnStatus status;
    return conn != 0 && platform::RasGetConnectStatus(conn, status) == 0 &&
           status.rasconnstate == platform::kRasStateConnected;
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
