#include "host/area/window_manager_hints.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace tesmo {
namespace {

constexpr const char* kHintsName = "tesmo-window-manager-hints";

template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

xcb_atom_t Atom(xcb_connection_t* x, const char* name) {
    const ReplyPtr<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(
            x, xcb_intern_atom(x, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr),
        &std::free);
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

// Adds the skip-taskbar and skip-pager states to the state an unmapped X
// window will be mapped with. Qt merges its own states (on top, full screen)
// into the same property when it maps the window, and keeps these.
void MarkOffTaskbarAndPager(WId window) {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || window == 0) {
        return;
    }
    xcb_connection_t* x = x11->connection();
    const auto id = static_cast<xcb_window_t>(window);
    const xcb_atom_t state = Atom(x, "_NET_WM_STATE");
    const std::array<xcb_atom_t, 2> wanted{Atom(x, "_NET_WM_STATE_SKIP_TASKBAR"),
                                           Atom(x, "_NET_WM_STATE_SKIP_PAGER")};
    if (state == XCB_ATOM_NONE) {
        return;
    }
    std::vector<xcb_atom_t> atoms;
    const ReplyPtr<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(x, xcb_get_property(x, 0, id, state, XCB_ATOM_ATOM, 0, 1024),
                               nullptr),
        &std::free);
    if (reply && reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
        const auto* values = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
        atoms.assign(values, values + reply->value_len);
    }
    bool changed = false;
    for (const xcb_atom_t atom : wanted) {
        if (atom != XCB_ATOM_NONE && std::find(atoms.begin(), atoms.end(), atom) == atoms.end()) {
            atoms.push_back(atom);
            changed = true;
        }
    }
    if (changed) {
        xcb_change_property(x, XCB_PROP_MODE_REPLACE, id, state, XCB_ATOM_ATOM, 32,
                            static_cast<std::uint32_t>(atoms.size()), atoms.data());
    }
}

// A widget's show event comes before its window is mapped: the moment to
// write the state the window manager reads at the map.
class OffTaskbarAtEveryShow : public QObject {
public:
    explicit OffTaskbarAtEveryShow(QWidget& window) : QObject(&window) {
        setObjectName(kHintsName);
        window.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched == parent()) {
            auto* window = static_cast<QWidget*>(watched);
            if (window->isWindow() && window->internalWinId() != 0) {
                MarkOffTaskbarAndPager(window->internalWinId());
            }
        }
        return false;
    }
};

Qt::WindowFlags FlagsOf(WindowRole role) {
    switch (role) {
        case WindowRole::Area:
            return Qt::Window | Qt::FramelessWindowHint;
        case WindowRole::CloseUp:
        case WindowRole::Dialog:
            break;
    }
    return Qt::Tool | Qt::FramelessWindowHint;
}

}  // namespace

void ApplyWindowManagerHints(QWidget& window, WindowRole role) {
    Qt::WindowFlags flags = FlagsOf(role);
    flags.setFlag(Qt::WindowStaysOnTopHint,
                  window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    if (window.windowFlags() != flags) {
        window.setWindowFlags(flags);
    }
    if (window.findChild<QObject*>(kHintsName, Qt::FindDirectChildrenOnly) == nullptr) {
        new OffTaskbarAtEveryShow(window);
    }
}

void SetStayOnTop(QWidget& window, bool onTop) {
    Qt::WindowFlags flags = window.windowFlags();
    flags.setFlag(Qt::WindowStaysOnTopHint, onTop);
    if (flags == window.windowFlags()) {
        return;
    }
    QWindow* handle = window.windowHandle();
    if (handle == nullptr) {
        window.setWindowFlags(flags);  // takes effect when it is first shown
        return;
    }
    // QWidget::setWindowFlags would hide the window and map it again; the
    // window's own handle changes the state of the mapped window in place.
    window.overrideWindowFlags(flags);
    handle->setFlags(flags);
    if (onTop && window.isVisible()) {
        window.raise();
    }
}

}  // namespace tesmo
