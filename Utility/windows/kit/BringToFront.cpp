#include "windows/kit/BringToFront.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <QEvent>

#if __has_include(<xcb/xcb.h>)
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#define ZR5KA_HAVE_XCB 1
#endif

#include <cstring>
#include <memory>

namespace {

#ifdef ZR5KA_HAVE_XCB
xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    auto cookie = xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(c, cookie, nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// True when the window manager says it takes _NET_ACTIVE_WINDOW (no window manager: Qt sets
// the input focus itself and nothing more is needed).
bool WmTakesActiveWindow(xcb_connection_t* c, xcb_window_t root, xcb_atom_t active) {
    xcb_atom_t supported = Atom(c, "_NET_SUPPORTED");
    auto cookie = xcb_get_property(c, 0, root, supported, XCB_ATOM_ATOM, 0, 1024);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(c, cookie, nullptr), &std::free);
    if (!reply || reply->format != 32) return false;
    auto* atoms = static_cast<xcb_atom_t*>(xcb_get_property_value(reply.get()));
    int n = xcb_get_property_value_length(reply.get()) / 4;
    for (int i = 0; i < n; ++i)
        if (atoms[i] == active) return true;
    return false;
}

void RequestActiveWindow(xcb_window_t window) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection()) return;
    xcb_connection_t* c = x11->connection();
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (!screen) return;
    xcb_atom_t active = Atom(c, "_NET_ACTIVE_WINDOW");
    if (active == XCB_ATOM_NONE || !WmTakesActiveWindow(c, screen->root, active)) return;

    xcb_client_message_event_t ev;
    std::memset(&ev, 0, sizeof ev);
    ev.response_type = XCB_CLIENT_MESSAGE;
    ev.format = 32;
    ev.window = window;
    ev.type = active;
    ev.data.data32[0] = 2;  // source: a pager, that is on the user's behalf
    ev.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(c, 0, screen->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&ev));
    xcb_flush(c);
}

// A window just shown is not yet managed by the window manager, which ignores requests about it
// until then: the request waits for the window's first exposure.
class ActivateWhenExposed : public QObject {
public:
    explicit ActivateWhenExposed(QWindow* w) : QObject(w) {
        setObjectName(kName);
        w->installEventFilter(this);
    }
    static constexpr const char* kName = "activateWhenExposed";
    bool eventFilter(QObject* o, QEvent* e) override {
        auto* w = static_cast<QWindow*>(o);
        if (e->type() == QEvent::Expose && w->isExposed()) {
            RequestActiveWindow(static_cast<xcb_window_t>(w->winId()));
            deleteLater();
        }
        return false;
    }
};
#endif

}  // namespace

void BringToFront(QWidget& window) {
    QWidget* top = window.window();
    if (!top->isVisible()) return;
    top->raise();
    top->activateWindow();
#ifdef ZR5KA_HAVE_XCB
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
    QWindow* handle = top->windowHandle();
    if (handle && handle->isExposed())
        RequestActiveWindow(static_cast<xcb_window_t>(top->winId()));
    else if (handle &&
             !handle->findChild<QObject*>(ActivateWhenExposed::kName, Qt::FindDirectChildrenOnly))
        new ActivateWhenExposed(handle);
#endif
}
