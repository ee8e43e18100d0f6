/*
 * Talks to the X server over the connection Qt has opened: it reads and writes window properties,
 * sends client messages to the root window for the window manager, and watches a few events.
 * States and desktops go two ways, straight into the property while no manager holds the window
 * and as a message in either case. What a manager has done is read back from the properties it
 * sets. EventWatch hangs in Qt's native event filter and passes manager starts, desktop switches
 * and window maps to one callback each. Without an X connection the window functions do nothing or
 * return an empty, zero or false value.
 */
#include "platform/qt/x11.h"

#include <QtGui/qguiapplication_platform.h>
#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <thread>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace tz::qt::x11 {

namespace {

// The actions of a _NET_WM_STATE message, as EWMH numbers them.
constexpr long kNetWmStateRemove = 0;
constexpr long kNetWmStateAdd = 1;

// Null before the application object exists and when Qt runs on another platform, such as Wayland.
// It is asked for on each call, so callers have to test it each time.
Display* XDisplay() {
  auto* x11 =
      qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 != nullptr ? x11->display() : nullptr;
}

// The names this backend uses. They are interned together the first time one is needed, in one
// round trip; Xlib keeps them, so that each later XInternAtom is answered without asking the
// server.
constexpr const char* kAtomNames[] = {
    "_NET_WM_STATE",
    "_NET_WM_STATE_ABOVE",
    "_NET_WM_STATE_BELOW",
    "_NET_WM_STATE_STICKY",
    "_NET_WM_STATE_SKIP_TASKBAR",
    "_NET_WM_STATE_SKIP_PAGER",
    "_NET_WM_STATE_HIDDEN",
    "_NET_WM_DESKTOP",
    "_NET_CURRENT_DESKTOP",
    "_NET_SUPPORTING_WM_CHECK",
    "_NET_SUPPORTED",
    "_NET_CLIENT_LIST",
    "_NET_WM_NAME",
    "UTF8_STRING",
    "_NET_WM_WINDOW_TYPE",
    "_NET_WM_WINDOW_TYPE_DESKTOP",
    "_NET_WM_MOVERESIZE",
    "_NET_FRAME_EXTENTS",
    "_NET_REQUEST_FRAME_EXTENTS",
    "WM_STATE",
};

// Only Xlib's own cache matters here, so the atoms returned are dropped. False for only_if_exists
// creates names the server does not know yet. The const_cast is there for Xlib's signature, which
// takes plain char pointers.
void InternAtomsOnce(Display* display) {
  static Display* interned_for = nullptr;
  if (display == interned_for) return;
  constexpr int kCount = static_cast<int>(std::size(kAtomNames));
  std::vector<char*> names;
  for (const char* name : kAtomNames) names.push_back(const_cast<char*>(name));
  Atom atoms[kCount];
  XInternAtoms(display, names.data(), kCount, False, atoms);
  interned_for = display;
}

// A name missing from kAtomNames works as well; it costs a round trip of its own the first time.
Atom AtomOf(Display* display, const std::string& name) {
  InternAtomsOnce(display);
  return XInternAtom(display, name.c_str(), False);
}

// A property of 32-bit items (atoms, windows, cardinals).
std::vector<unsigned long> LongProperty(Display* display, Window window, const char* name,
                                        Atom type) {
  // Xlib hands out 32-bit items as an array of long, 8 bytes each on 64-bit Linux, so they must be
  // read as unsigned long and not as 32-bit integers. The length of 4096 counts 32-bit units,
  // which makes it the largest number of items read. An absent property, or one of another type,
  // gives an empty vector.
  Atom actual_type = 0;
  int format = 0;
  unsigned long count = 0, remaining = 0;
  unsigned char* data = nullptr;
  std::vector<unsigned long> values;
  if (XGetWindowProperty(display, window, AtomOf(display, name), 0, 4096, False, type, &actual_type,
                         &format, &count, &remaining, &data) == Success &&
      data != nullptr && format == 32) {
    const auto* items = reinterpret_cast<const unsigned long*>(data);
    values.assign(items, items + count);
  }
  if (data != nullptr) XFree(data);
  return values;
}

// The byte-wise twin of LongProperty: the same 4096 units are here up to 16384 bytes. The bytes
// are returned as they are, in whatever encoding the property's type implies.
std::string StringProperty(Display* display, Window window, const char* name, Atom type) {
  Atom actual_type = 0;
  int format = 0;
  unsigned long count = 0, remaining = 0;
  unsigned char* data = nullptr;
  std::string value;
  if (XGetWindowProperty(display, window, AtomOf(display, name), 0, 4096, False, type, &actual_type,
                         &format, &count, &remaining, &data) == Success &&
      data != nullptr && format == 8) {
    value.assign(reinterpret_cast<const char*>(data), count);
  }
  if (data != nullptr) XFree(data);
  return value;
}

// A window that is mapped under an unmapped ancestor counts as mapped here; Focus needs the
// stricter IsViewable.
bool IsMapped(Display* display, Window window) {
  XWindowAttributes attributes;
  return XGetWindowAttributes(display, window, &attributes) != 0 &&
         attributes.map_state != IsUnmapped;
}

// The running window manager's check window; 0 when none runs. A manager that was killed
// leaves the root's property naming a window that is gone (or, reused, no longer names
// itself).
Window ManagerCheckWindow(Display* display) {
  // The root has to name a window and that window has to name itself; either one alone does not
  // prove a running manager.
  const auto named =
      LongProperty(display, DefaultRootWindow(display), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
  if (named.empty()) return 0;
  const auto own = LongProperty(display, named.front(), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
  return !own.empty() && own.front() == named.front() ? named.front() : 0;
}

// A client may write its states itself while no window manager holds the window: before it is
// mapped, and while no manager runs. A manager that comes later reads them there.
bool WritesOwnStates(Display* display, Window window) {
  return !IsMapped(display, window) || ManagerCheckWindow(display) == 0;
}

// EWMH wants such requests sent to the root with these two masks, which is where a manager
// listens. One state goes into each message, so the slot for a second stays 0. Nothing is flushed
// here; ChangeStates does that once after the last message.
void SendStateMessage(Display* display, Window window, Atom state, bool add) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = AtomOf(display, "_NET_WM_STATE");
  event.xclient.format = 32;
  event.xclient.data.l[0] = add ? kNetWmStateAdd : kNetWmStateRemove;
  event.xclient.data.l[1] = static_cast<long>(state);
  event.xclient.data.l[2] = 0;
  event.xclient.data.l[3] = 1;  // a normal application
  XSendEvent(display, DefaultRootWindow(display), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &event);
}

// The EWMH direction that calls off a move or resize already begun; EndMoveResize sends it.
constexpr int kMoveResizeCancel = 11;

// The root position is where the button was pressed, from which the manager measures the pointer's
// way. The flush matters because the message would otherwise stay in Xlib's buffer while the
// caller waits for the button.
void SendMoveResize(Display* display, Window window, int direction, int root_x, int root_y) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = AtomOf(display, "_NET_WM_MOVERESIZE");
  event.xclient.format = 32;
  event.xclient.data.l[0] = root_x;
  event.xclient.data.l[1] = root_y;
  event.xclient.data.l[2] = direction;
  event.xclient.data.l[3] = Button1;
  event.xclient.data.l[4] = 1;  // a normal application
  XSendEvent(display, DefaultRootWindow(display), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &event);
  XFlush(display);
}

// Follows the events the backend needs beyond the toolkit: the root's _NET_SUPPORTING_WM_CHECK
// (a manager may name its check window on the root before the window names itself: then it
// looks again shortly) and _NET_CURRENT_DESKTOP, and the maps of the program's own windows.
class EventWatch : public QAbstractNativeEventFilter {
 public:
  explicit EventWatch(Display* display) : display_(display) {
    // The manager that is already running is noted first, so only one that comes later is reported
    // as started.
    last_ = ManagerCheckWindow(display);
    // The toolkit already follows the root's properties; the mask is only made sure of.
    XWindowAttributes attributes;
    const Window root = DefaultRootWindow(display);
    if (XGetWindowAttributes(display, root, &attributes) != 0 &&
        (attributes.your_event_mask & PropertyChangeMask) == 0) {
      // XSelectInput replaces this client's whole mask for the window, so the bits already
      // selected are kept; without them the toolkit would lose its root events.
      XSelectInput(display, root, attributes.your_event_mask | PropertyChangeMask);
    }
  }

  // The one watch of the program's display, made when first needed; null without one.
  static EventWatch* Get() {
    // Without a display nothing is stored, so a later call tries again. The watch is never
    // deleted, which is why Look's timers may hold a bare `this`.
    Display* display = XDisplay();
    if (display == nullptr) return nullptr;
    static EventWatch* watch = nullptr;
    if (watch == nullptr) {
      watch = new EventWatch(display);
      qGuiApp->installNativeEventFilter(watch);
    }
    return watch;
  }

  // Each holds a single function: setting another replaces it, and an empty one turns the report
  // off.
  std::function<void()> started;
  std::function<void()> switched;
  std::function<void(Window)> mapped;

  // Returning false in every case lets the toolkit see the events too. The mask 0x7F strips the
  // bit that marks an event sent by another client, so that those are recognised by the same
  // codes.
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    switch (event->response_type & 0x7F) {
      case XCB_PROPERTY_NOTIFY:
        RootPropertyChanged(*static_cast<const xcb_property_notify_event_t*>(message));
        break;
      case XCB_MAP_NOTIFY: {
        // A window's own structure events come to the client that selected them: ours.
        const auto* map = static_cast<const xcb_map_notify_event_t*>(message);
        // A map reported through the parent has the parent in `event` and is passed over, so a
        // window is not counted twice. Override-redirect windows, such as menus, are left out
        // because window managers leave them alone.
        if (map->event == map->window && map->override_redirect == 0 && mapped) {
          mapped(map->window);
        }
        break;
      }
      default:
        break;
    }
    return false;
  }

 private:
  // Ten looks have nine waits between them, so a check window gets about 9 * 200 ms = 1.8 s to
  // name itself.
  static constexpr int kLooks = 10;
  static constexpr int kLookAgainMilliseconds = 200;

  // The property events of other windows pass through the filter as well; only the root's matter
  // here.
  void RootPropertyChanged(const xcb_property_notify_event_t& notify) {
    if (notify.window != DefaultRootWindow(display_)) return;
    if (notify.atom == AtomOf(display_, "_NET_SUPPORTING_WM_CHECK")) Look(kLooks);
    if (notify.atom == AtomOf(display_, "_NET_CURRENT_DESKTOP") && switched) switched();
  }

  void Look(int looks_left) {
    // A start is reported when a valid check window differs from the last one seen. While no
    // manager is found last_ becomes 0, so a manager that returns with the same window id is
    // reported again. It looks again only while the root still names a window; a removed property
    // ends the series.
    const Window check = ManagerCheckWindow(display_);
    if (check != 0 && check != last_ && started) started();
    last_ = check;
    if (check == 0 && looks_left > 1 &&
        !LongProperty(display_, DefaultRootWindow(display_), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW)
             .empty()) {
      QTimer::singleShot(kLookAgainMilliseconds, [this, looks_left] { Look(looks_left - 1); });
    }
  }

  Display* display_;
  Window last_ = 0;
};

}  // namespace

// Passing nullptr ends the reports, as the destructor of QtWindows does. Without an X display the
// function is dropped.
void OnManagerStarted(std::function<void()> started) {
  if (EventWatch* watch = EventWatch::Get()) watch->started = std::move(started);
}

void OnDesktopSwitched(std::function<void()> switched) {
  if (EventWatch* watch = EventWatch::Get()) watch->switched = std::move(switched);
}

void OnMapped(std::function<void(Window)> mapped) {
  if (EventWatch* watch = EventWatch::Get()) watch->mapped = std::move(mapped);
}

bool Available() {
  return XDisplay() != nullptr;
}

void Flush() {
  if (Display* display = XDisplay()) XFlush(display);
}

// Unlike Flush, this waits until the server has handled all requests sent so far. False keeps the
// events that are queued meanwhile.
void Sync() {
  if (Display* display = XDisplay()) XSync(display, False);
}

// Looks at the state the connection has recorded locally, so it needs no answer from a server that
// may be gone.
bool ConnectionBroken() {
  auto* x11 =
      qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 != nullptr && x11->connection() != nullptr &&
         xcb_connection_has_error(x11->connection()) != 0;
}

// Xlib calls this handler when the connection is lost and ends the process itself should it
// return. _exit leaves at once with status 0 and runs no destructors or exit handlers, which could
// reach for the dead connection.
void EndOnConnectionLoss() {
  XSetIOErrorHandler([](Display*) -> int { _exit(0); });
}

void ChangeStates(Window window, const std::vector<std::string>& states, bool add) {
  Display* display = XDisplay();
  if (display == nullptr || window == 0) return;
  // A window whose map request the window manager has not handled yet is unmapped but may
  // already be managed: it gets the property and the messages both.
  if (WritesOwnStates(display, window)) {
    // The present states are read first so that those not named here survive. Erasing before
    // adding avoids doubles: with ABOVE and STICKY set, adding STICKY leaves one of each, and
    // removing ABOVE leaves STICKY.
    std::vector<unsigned long> current = LongProperty(display, window, "_NET_WM_STATE", XA_ATOM);
    for (const std::string& state : states) {
      const Atom atom = AtomOf(display, state);
      std::erase(current, atom);
      if (add) current.push_back(atom);
    }
    XChangeProperty(display, window, AtomOf(display, "_NET_WM_STATE"), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(current.data()),
                    static_cast<int>(current.size()));
  }
  // A manager that holds the window updates the property itself in answer to these.
  for (const std::string& state : states) {
    SendStateMessage(display, window, AtomOf(display, state), add);
  }
  XFlush(display);
}

// Appends without reading what is there, which saves ChangeStates' round trips. No flush is needed
// for the order: the server handles one connection's requests in turn, so a map requested
// afterwards finds the states in place.
void SetStatesBeforeShow(Window window, const std::vector<std::string>& states) {
  Display* display = XDisplay();
  if (display == nullptr || window == 0) return;
  std::vector<unsigned long> atoms;
  for (const std::string& state : states) atoms.push_back(AtomOf(display, state));
  XChangeProperty(display, window, AtomOf(display, "_NET_WM_STATE"), XA_ATOM, 32, PropModeAppend,
                  reinterpret_cast<const unsigned char*>(atoms.data()),
                  static_cast<int>(atoms.size()));
}

// The property lists types by preference and a manager takes the first it knows. Prepending puts
// this one ahead and keeps those already set as fallbacks.
void PreferTypeBeforeShow(Window window, const std::string& type) {
  Display* display = XDisplay();
  if (display == nullptr || window == 0) return;
  const unsigned long atom = AtomOf(display, type);
  XChangeProperty(display, window, AtomOf(display, "_NET_WM_WINDOW_TYPE"), XA_ATOM, 32,
                  PropModePrepend, reinterpret_cast<const unsigned char*>(&atom), 1);
}

// Empty both when no manager runs and when the running one has not named its check window.
std::string ManagerName() {
  Display* display = XDisplay();
  if (display == nullptr) return {};
  const Window check = ManagerCheckWindow(display);
  return check != 0 ? StringProperty(display, check, "_NET_WM_NAME", AtomOf(display, "UTF8_STRING"))
                    : std::string();
}

std::vector<std::string> States(Window window) {
  Display* display = XDisplay();
  std::vector<std::string> names;
  if (display == nullptr) return names;
  for (unsigned long atom : LongProperty(display, window, "_NET_WM_STATE", XA_ATOM)) {
    // Each name is allocated by Xlib and has to be released with XFree after it has been copied.
    if (char* name = XGetAtomName(display, atom)) {
      names.emplace_back(name);
      XFree(name);
    }
  }
  return names;
}

// Follows the same two ways as ChangeStates: the property while no manager holds the window, and
// the message in any case.
void SetDesktop(Window window, std::uint32_t desktop) {
  Display* display = XDisplay();
  if (display == nullptr || window == 0) return;
  const Atom property = AtomOf(display, "_NET_WM_DESKTOP");
  if (WritesOwnStates(display, window)) {
    // Xlib reads a format-32 item as a long, so the 32-bit `desktop` must be widened first; its
    // own address would let Xlib read beyond it on a 64-bit system.
    const unsigned long value = desktop;
    XChangeProperty(display, window, property, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&value), 1);
  }
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = property;
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(desktop);
  event.xclient.data.l[1] = 1;  // a normal application
  XSendEvent(display, DefaultRootWindow(display), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &event);
  XFlush(display);
}

// No value means that the window has no desktop property, which is different from 0, the first
// desktop.
std::optional<std::uint32_t> Desktop(Window window) {
  Display* display = XDisplay();
  if (display == nullptr) return std::nullopt;
  const auto values = LongProperty(display, window, "_NET_WM_DESKTOP", XA_CARDINAL);
  if (values.empty()) return std::nullopt;
  return static_cast<std::uint32_t>(values.front());
}

bool Supported(const std::string& name) {
  Display* display = XDisplay();
  if (display == nullptr) return false;
  const Window root = DefaultRootWindow(display);
  // A manager that was killed leaves its _NET_SUPPORTED list on the root, so the list counts only
  // while a manager runs.
  if (ManagerCheckWindow(display) == 0) return false;
  const auto supported = LongProperty(display, root, "_NET_SUPPORTED", XA_ATOM);
  return std::find(supported.begin(), supported.end(), AtomOf(display, name)) != supported.end();
}

bool Mapped(Window window) {
  Display* display = XDisplay();
  return display != nullptr && IsMapped(display, window);
}

bool HiddenByManager(Window window) {
  Display* display = XDisplay();
  if (display == nullptr || window == 0) return false;
  // ICCCM's number for an iconified window. The WM_STATE property has an atom of the same name as
  // its type, hence the two uses of the name below.
  constexpr unsigned long kIconicState = 3;
  const auto wm_state = LongProperty(display, window, "WM_STATE", AtomOf(display, "WM_STATE"));
  if (!wm_state.empty() && wm_state.front() == kIconicState) return true;
  const auto states = LongProperty(display, window, "_NET_WM_STATE", XA_ATOM);
  if (std::find(states.begin(), states.end(), AtomOf(display, "_NET_WM_STATE_HIDDEN")) !=
      states.end()) {
    return true;
  }
  // A window on desktop 2 while desktop 0 is shown counts as hidden. One on all desktops, or
  // without the property, does not.
  const std::optional<std::uint32_t> desktop = Desktop(window);
  return desktop && *desktop != kAllDesktops && *desktop != CurrentDesktop();
}

// A running manager receives the map as a request, so the window may still be unmapped when this
// returns.
void Map(Window window) {
  Display* display = XDisplay();
  if (display == nullptr || window == 0) return;
  XMapWindow(display, window);
  XFlush(display);
}

// XWithdrawWindow also sends the root a synthetic unmap notice. A plain unmap of a window that is
// already unmapped, as an iconified one may be, would tell the manager nothing.
void Withdraw(Window window) {
  Display* display = XDisplay();
  if (display == nullptr || window == 0) return;
  XWithdrawWindow(display, window, DefaultScreen(display));
  XFlush(display);
}

// Being unmapped is not enough, since an iconified window can be unmapped and still be managed.
// The manager has let go once WM_STATE is gone or says withdrawn.
bool Withdrawn(Window window) {
  Display* display = XDisplay();
  if (display == nullptr || window == 0 || IsMapped(display, window)) return false;
  constexpr unsigned long kWithdrawnState = 0;
  const auto wm_state = LongProperty(display, window, "WM_STATE", AtomOf(display, "WM_STATE"));
  return wm_state.empty() || wm_state.front() == kWithdrawnState;
}

void Restack(Window window, bool top) {
  Display* display = XDisplay();
  if (display == nullptr || window == 0) return;
  if (top) {
    XRaiseWindow(display, window);
  } else {
    XLowerWindow(display, window);
  }
  XFlush(display);
}

// Managers often put a window into a frame of their own, so its parent is then no longer the root.
// As some do not, the absence of a manager is tested as well. The list of children is unwanted but
// still has to be freed.
bool Unmanaged(Window window) {
  Display* display = XDisplay();
  if (display == nullptr || window == 0) return false;
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (XQueryTree(display, window, &root, &parent, &children, &count) == 0) return false;
  if (children != nullptr) XFree(children);
  return parent == root && ManagerCheckWindow(display) == 0;
}

Window FocusWindow() {
  Display* display = XDisplay();
  if (display == nullptr) return 0;
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(display, &focus, &revert);
  // PointerRoot is a focus mode and not a window id, so it is reported as no window, just like
  // None.
  return focus == PointerRoot ? 0 : focus;
}

void Focus(Window window) {
  Display* display = XDisplay();
  if (display == nullptr || window == 0) return;
  XWindowAttributes attributes;
  // Only a viewable window can take the focus; the server refuses any other.
  if (XGetWindowAttributes(display, window, &attributes) == 0 ||
      attributes.map_state != IsViewable) {
    return;
  }
  // Should the window stop being viewable later, the server passes the focus to its parent.
  XSetInputFocus(display, window, RevertToParent, CurrentTime);
  XFlush(display);
}

std::optional<Placement> UnmanagedPlacement(Window window) {
  Display* display = XDisplay();
  // Unmanaged is false without a display, so `display` is known to be set from here on.
  if (!Unmanaged(window)) return std::nullopt;
  Window root = 0, child = 0;
  int x = 0, y = 0;
  unsigned int width = 0, height = 0, border = 0, depth = 0;
  // XGetGeometry gives the outer corner relative to the parent; the translation below overwrites
  // it with the inner one. A window at (100, 50) with a border of 1 yields (101, 51). Width and
  // height already exclude the border.
  if (XGetGeometry(display, window, &root, &x, &y, &width, &height, &border, &depth) == 0) {
    return std::nullopt;
  }
  // The window's inside, where the toolkit places it, lies within its X border.
  if (XTranslateCoordinates(display, window, root, 0, 0, &x, &y, &child) == 0) return std::nullopt;
  return Placement{x, y, static_cast<int>(width), static_cast<int>(height)};
}

// An unknown desktop is taken for the first one, 0.
std::uint32_t CurrentDesktop() {
  Display* display = XDisplay();
  if (display == nullptr) return 0;
  const auto values =
      LongProperty(display, DefaultRootWindow(display), "_NET_CURRENT_DESKTOP", XA_CARDINAL);
  return values.empty() ? 0 : static_cast<std::uint32_t>(values.front());
}

std::vector<Window> TopLevelWindows() {
  Display* display = XDisplay();
  std::vector<Window> windows;
  if (display == nullptr) return windows;
  const Window root = DefaultRootWindow(display);
  // The manager's list names the client windows themselves and not the frames around them.
  for (unsigned long window : LongProperty(display, root, "_NET_CLIENT_LIST", XA_WINDOW)) {
    windows.push_back(window);
  }
  if (!windows.empty()) return windows;
  // Without such a list the root's children stand in. Unmapped ones are left out, as programs keep
  // many helper windows there that are never shown.
  Window root_return = 0, parent_return = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (XQueryTree(display, root, &root_return, &parent_return, &children, &count) != 0) {
    for (unsigned int i = 0; i < count; ++i) {
      if (IsMapped(display, children[i])) windows.push_back(children[i]);
    }
  }
  if (children != nullptr) XFree(children);
  return windows;
}

std::string Title(Window window) {
  Display* display = XDisplay();
  if (display == nullptr) return {};
  std::string title =
      StringProperty(display, window, "_NET_WM_NAME", AtomOf(display, "UTF8_STRING"));
  // Older programs set only WM_NAME, whose type may be plain STRING or compound text, so any type
  // is accepted.
  if (title.empty()) title = StringProperty(display, window, "WM_NAME", AnyPropertyType);
  return title;
}

void CopyNetWmNameToWmName(Window window) {
  Display* display = XDisplay();
  if (display == nullptr || window == 0) return;
  std::string name =
      StringProperty(display, window, "_NET_WM_NAME", AtomOf(display, "UTF8_STRING"));
  char* list[] = {name.data()};
  // The style picks STRING where the name fits Latin-1 and compound text otherwise. Any result but
  // Success, including a count of characters that could not be converted, leaves WM_NAME as it
  // was.
  XTextProperty property{};
  if (Xutf8TextListToTextProperty(display, list, 1, XStdICCTextStyle, &property) != Success) return;
  XSetWMName(display, window, &property);
  XFree(property.value);
}

std::string ClassName(Window window) {
  Display* display = XDisplay();
  if (display == nullptr) return {};
  XClassHint hint{};
  std::string name;
  // WM_CLASS holds an instance name and a class name, and only the second is returned. Xlib
  // allocates both, so both are freed.
  if (XGetClassHint(display, window, &hint) != 0) {
    if (hint.res_class != nullptr) name = hint.res_class;
    XFree(hint.res_name);
    XFree(hint.res_class);
  }
  return name;
}

Window Root() {
  Display* display = XDisplay();
  return display != nullptr ? DefaultRootWindow(display) : 0;
}

// The type property may list several types, so each entry is compared. With 0 as the answer,
// FindWindowA falls back to the root window.
Window DesktopWindow() {
  Display* display = XDisplay();
  if (display == nullptr) return 0;
  const Atom desktop_type = AtomOf(display, "_NET_WM_WINDOW_TYPE_DESKTOP");
  for (Window window : TopLevelWindows()) {
    for (unsigned long type : LongProperty(display, window, "_NET_WM_WINDOW_TYPE", XA_ATOM)) {
      if (type == desktop_type) return window;
    }
  }
  return 0;
}

bool StartMoveResize(Window window, int direction, int root_x, int root_y) {
  Display* display = XDisplay();
  // A false result tells the caller that no manager will run the loop, so it can run its own.
  if (display == nullptr || window == 0 || !Supported("_NET_WM_MOVERESIZE")) return false;
  // The press grabbed the pointer for us; the window manager needs it for its own loop.
  XUngrabPointer(display, CurrentTime);
  // Sent after the ungrab, since the manager's own grab would fail while this client still held
  // the pointer.
  SendMoveResize(display, window, direction, root_x, root_y);
  return true;
}

// Meant for after the button is up, in case the manager did not notice the release and still drags
// the window. The position plays no part in a cancel.
void EndMoveResize(Window window) {
  Display* display = XDisplay();
  if (display == nullptr || window == 0) return;
  SendMoveResize(display, window, kMoveResizeCancel, 0, 0);
}

// Asks the server for the present state, because the release event does not reach this program
// while the manager holds the pointer. The masks of the buttons lie one bit apart: button 1 tests
// 1 << 8, button 3 tests 1 << 10.
bool ButtonDown(int button) {
  Display* display = XDisplay();
  if (display == nullptr) return false;
  Window root = 0, child = 0;
  int root_x = 0, root_y = 0, x = 0, y = 0;
  unsigned int mask = 0;
  XQueryPointer(display, DefaultRootWindow(display), &root, &child, &root_x, &root_y, &x, &y,
                &mask);
  return (mask & (Button1Mask << (button - 1))) != 0;
}

namespace {

// EWMH orders the four values left, right, top, bottom. Any other count is treated as no answer
// yet.
std::optional<FrameExtents> ReadFrameExtents(Display* display, Window window) {
  const auto values = LongProperty(display, window, "_NET_FRAME_EXTENTS", XA_CARDINAL);
  if (values.size() != 4) return std::nullopt;
  return FrameExtents{static_cast<int>(values[0]), static_cast<int>(values[1]),
                      static_cast<int>(values[2]), static_cast<int>(values[3])};
}

// The message carries no data; the window it names is the whole question. EWMH lets a client ask
// this before the window is mapped.
void RequestFrameExtents(Display* display, Window window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = AtomOf(display, "_NET_REQUEST_FRAME_EXTENTS");
  event.xclient.format = 32;
  XSendEvent(display, DefaultRootWindow(display), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &event);
  XFlush(display);
}

}  // namespace

std::optional<FrameExtents> FrameExtentsOf(Window window, int wait_ms) {
  Display* display = XDisplay();
  if (display == nullptr || window == 0) return std::nullopt;
  if (auto extents = ReadFrameExtents(display, window)) return extents;
  // With wait_ms at 0 this is a plain read. A manager that does not know the request would never
  // answer, so the wait is skipped.
  if (wait_ms <= 0 || !Supported("_NET_REQUEST_FRAME_EXTENTS")) return std::nullopt;
  RequestFrameExtents(display, window);
  // The window manager answers by setting the property; each read is one round trip.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(wait_ms);
  // Blocks the calling thread without handling events, at most about wait_ms. The 2 ms pause keeps
  // the loop from flooding the server: a wait of 100 ms makes no more than about 50 reads.
  while (std::chrono::steady_clock::now() < deadline) {
    if (auto extents = ReadFrameExtents(display, window)) return extents;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return std::nullopt;
}

}  // namespace tz::qt::x11
