#include "dialup/EntryLock.h"

#include <utility>

namespace {

// Shared with everyone who may change the entries (the data folder's group), as the store is.
constexpr unsigned kLockFileMode = 0660;

}  // namespace

std::string EntryLock::PathFor(const std::string& phonebook) {
    return phonebook.empty() ? std::string() : phonebook + ".lock";
}

void EntryLock::SetPath(std::string path) {
    if (path == path_) return;
    if (depth_ == 0) file_.Release();
    path_ = std::move(path);
}

DialupResult EntryLock::Enter(bool& outermost, std::chrono::milliseconds wait) {
    outermost = false;
    if (waiting_) return DialupCode::EntriesInUse;
    if (depth_ > 0) {
        ++depth_;
        return DialupCode::Success;
    }
    outermost = true;
    if (path_.empty()) {  // no phonebook configured: nothing shared to guard
        depth_ = 1;
        return DialupCode::Success;
    }
    switch (file_.OpenAt(path_, kLockFileMode)) {
    case platform::LockFile::Open::Opened:
        break;
    case platform::LockFile::Open::NoAccess:
        depth_ = 1;
        return DialupCode::Success;
    case platform::LockFile::Open::NotUsable:
        return DialupCode::EntryLockUnusable;
    }
    waiting_ = true;
    const platform::FileLockResult locked = file_.Lock(wait);
    waiting_ = false;
    if (locked != platform::FileLockResult::Locked) {
        file_.Release();
        return locked == platform::FileLockResult::InUse ? DialupCode::EntriesInUse
                                                         : DialupCode::EntryLockUnusable;
    }
    depth_ = 1;
    return DialupCode::Success;
}

void EntryLock::Leave() {
    if (depth_ == 0) return;
    if (--depth_ == 0) file_.Release();
}
