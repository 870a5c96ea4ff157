#include "windows/main/EventTurns.h"

#include "windows/kit/EventLoopPause.h"

void EventTurns::Handle(std::function<void()> call) {
    if (held_ > 0 || !waiting_.empty()) {
        waiting_.push_back(std::move(call));
        return;
    }
    if (pause_.Pausing()) {
        pause_.OutsidePause(&owner_, [this, call = std::move(call)] { Handle(call); });
        return;
    }
    call();
}

void EventTurns::Release() {
    --held_;
    if (held_ > 0 || waiting_.empty()) return;
    QMetaObject::invokeMethod(&owner_, [this] { Drain(); }, Qt::QueuedConnection);
}

void EventTurns::Drain() {
    if (pause_.Pausing()) {
        pause_.OutsidePause(&owner_, [this] { Drain(); });
        return;
    }
    while (held_ == 0 && !waiting_.empty()) {
        std::function<void()> call = std::move(waiting_.front());
        waiting_.pop_front();
        call();
    }
}

bool EventTurns::Waiting() const {
    return held_ > 0 || pause_.Pausing();
}
