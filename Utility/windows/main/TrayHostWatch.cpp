#include "windows/main/TrayHostWatch.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMetaObject>
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

xcb_connection_t* Connection() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// The tray's selection is per screen: "_NET_SYSTEM_TRAY_S<screen>", the screen of $DISPLAY.
std::string TraySelectionName() {
    const char* display = std::getenv("DISPLAY");
    const char* dot = display ? std::strrchr(display, '.') : nullptr;
    const char* colon = display ? std::strrchr(display, ':') : nullptr;
    int screen = (dot && colon && dot > colon) ? std::atoi(dot + 1) : 0;
    return "_NET_SYSTEM_TRAY_S" + std::to_string(screen);
}

}  // namespace

CTrayHostWatch::CTrayHostWatch(QObject* parent) : QObject(parent) {}

CTrayHostWatch::~CTrayHostWatch() {
    Stop();
}

void CTrayHostWatch::Watch() {
    xcb_connection_t* c = Connection();
    if (!c) return;
    const std::string name = TraySelectionName();
    Reply<xcb_intern_atom_reply_t> atom(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(name.size()), name.c_str()),
                              nullptr),
        &std::free);
    if (!atom) return;
    Reply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, atom->atom), nullptr),
        &std::free);
    manager_ = owner ? owner->owner : 0;
    if (!manager_) return;
    // Qt watches the same window for its own reasons with the same mask.
    const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, manager_, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);
    if (!filtering_) {
        QCoreApplication::instance()->installNativeEventFilter(this);
        filtering_ = true;
    }
}

void CTrayHostWatch::Stop() {
    manager_ = 0;
    if (filtering_ && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
    filtering_ = false;
}

bool CTrayHostWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t" || !manager_) return false;
    auto* ev = static_cast<xcb_generic_event_t*>(message);
    if ((ev->response_type & 0x7f) != XCB_DESTROY_NOTIFY) return false;
    if (static_cast<xcb_destroy_notify_event_t*>(message)->window != manager_) return false;
    manager_ = 0;
    // Not from inside the event dispatch: the receiver may show windows.
    QMetaObject::invokeMethod(this, &CTrayHostWatch::trayGone, Qt::QueuedConnection);
    return false;
}
