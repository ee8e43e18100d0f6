#include "platform/qt/qt_forms.h"

#include <QApplication>
#include <QCursor>
#include <QGroupBox>
#include <QIcon>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QWindow>
#include <utility>

#include "platform/forms/controls.h"
#include "platform/forms/peer_rules.h"
#include "platform/qt/qt_decoration.h"
#include "platform/qt/qt_dialog_widgets.h"
#include "platform/qt/qt_focus_watch.h"
#include "platform/qt/qt_picture.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/qt_widgets.h"
#include "platform/qt/wm_ipc.h"
#include "platform/qt/x11.h"
#include "platform/runtime.h"

namespace tz::qt {

namespace {

using forms::DrawsOwnBorder;
using forms::ToPixels;

// The width of the border that a sizable form without a title bar draws itself.
constexpr int kSizableBorder = 4;
// Requests remembered to tell the window system's confirmations from the user's changes.
constexpr std::size_t kRememberedRequests = 8;
// Handles of controls lie above every X window id (those have 29 bits).
constexpr HWND kFirstControlHandle = 0x7F000000;
const std::string kAbove = "_NET_WM_STATE_ABOVE";

std::map<HWND, QtFormPeer*>& Peers() {
  static std::map<HWND, QtFormPeer*> peers;
  return peers;
}

std::map<HWND, std::pair<QtFormPeer*, forms::Control*>>& ControlHandles() {
  static std::map<HWND, std::pair<QtFormPeer*, forms::Control*>> handles;
  return handles;
}

// Window managers that tile every ordinary window over the screen: i3, and sway and the other
// wlroots compositors, whose XWayland manager names itself "wlroots wm". They float a utility
// window at the size and place it asks for; elsewhere that type could hide the frame while
// another program is active, so the frame asks for it only here.
bool TilingManager() {
  return wm_ipc::SpeaksIpc(x11::ManagerName());
}

// Whether one of the program's windows other than `window` is kept in front of the others.
bool OtherWindowInFront(const QWidget& window) {
  for (const auto& [hwnd, peer] : Peers()) {
    const QWidget* other = peer->Window();
    if (other == nullptr || other == &window || !other->isVisible()) continue;
    const std::vector<std::string> states = x11::States(other->winId());
    if (std::find(states.begin(), states.end(), kAbove) != states.end()) return true;
  }
  return false;
}

Qt::WindowFlags FlagsOf(const forms::Form& form) {
  const forms::FormStyle& style = form.Style();
  if (style.Border == forms::BorderStyle::None || DrawsOwnBorder(form)) {
    return Qt::Window | Qt::FramelessWindowHint;
  }
  Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if (style.ControlBox) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if (style.ControlBox && style.MinButton) flags |= Qt::WindowMinimizeButtonHint;
  if (style.ControlBox && style.MaxButton) flags |= Qt::WindowMaximizeButtonHint;
  return flags;
}

template <class T>
void Remember(std::deque<T>& requests, const T& value) {
  requests.push_back(value);
  if (requests.size() > kRememberedRequests) requests.pop_front();
}

template <class T>
bool WasRequested(const std::deque<T>& requests, const T& value) {
  return std::find(requests.begin(), requests.end(), value) != requests.end();
}

void AddMenuItems(QMenu& menu, forms::MenuItem& parent,
                  std::map<QAction*, forms::MenuItem*>& actions) {
  for (forms::MenuItem* item : parent.Items()) {
    if (!item->Visible()) continue;
    if (item->IsSeparator()) {
      menu.addSeparator();
    } else if (!item->Items().empty()) {
      QMenu* submenu = menu.addMenu(ToQString(item->Caption()));
      submenu->setEnabled(item->Enabled());
      AddMenuItems(*submenu, *item, actions);
    } else {
      QAction* action = menu.addAction(ToQString(item->Caption()));
      action->setEnabled(item->Enabled());
      // Only a checked item is checkable, so that unchecked items show no empty box.
      action->setCheckable(item->Checked());
      action->setChecked(item->Checked());
      actions[action] = item;
    }
  }
}

}  // namespace

QtFormPeer::QtFormPeer(forms::Form& form) : form_(form) {
  window_ = new FormWindow(*this, FlagsOf(form), DrawsOwnBorder(form) ? kSizableBorder : 0);
  SetTitle();
  window_->setFont(ToQFont(form.Font()));
  if (!form.Style().ShowInTaskbar) {
    x11::SetStatesBeforeShow(window_->winId(),
                             {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"});
  }
  if (DrawsOwnBorder(form) && TilingManager()) {
    x11::PreferTypeBeforeShow(window_->winId(), "_NET_WM_WINDOW_TYPE_UTILITY");
  }
  Peers()[Handle(form)] = this;
  CreateControls();
  Changed(form, forms::Change::Icon);
  ApplyFormGeometry();
  // Asked for once the window's fixed size is known: a window manager decorates a window that
  // the user can resize more (openbox adds a handle below it). The model's outer size, which
  // Load sets next, adds it.
  decorated_ = !FlagsOf(form).testFlag(Qt::FramelessWindowHint);
  if (decorated_) decoration_ = ExpectedDecoration(*window_);
}

QtFormPeer::~QtFormPeer() {
  Peers().erase(Handle(form_));
  for (auto& [control, handle] : handles_) ControlHandles().erase(handle);
  if (window_ == nullptr) return;
  // The window may be in the middle of one of its own event handlers: detach it from the
  // model now and let the event loop delete it.
  window_->Detach();
  for (auto& [control, widget] : widgets_) {
    if (auto* box = qobject_cast<QWidget*>(widget.data())) {
      if (auto* b = dynamic_cast<BoxWidget*>(box)) b->Detach();
      if (auto* i = dynamic_cast<ImageWidget*>(box)) i->Detach();
    }
  }
  window_->hide();
  window_->deleteLater();
}

QWidget* QtFormPeer::Window() const {
  return window_;
}

int QtFormPeer::BorderPixels() const {
  return window_ != nullptr ? window_->Border() : 0;
}

QWidget* QtFormPeer::WidgetOf(const forms::Control& control) const {
  if (&control == &form_) return window_;
  auto it = widgets_.find(&control);
  return it != widgets_.end() ? it->second.data() : nullptr;
}

void QtFormPeer::CreateControls() {
  std::vector<std::pair<int, QWidget*>> tab_order;
  for (forms::Control* control : form_.Controls()) {
    QWidget* parent =
        control->Container() == &form_ ? window_->Client() : WidgetOf(*control->Container());
    if (parent == nullptr) continue;
    QWidget* widget = CreateWidget(*control, parent);
    if (widget == nullptr) continue;
    widgets_[control] = widget;
    ApplyGeometry(*control);
    ApplyVisible(*control);
    widget->setEnabled(control->Enabled());
    if (control->TakesFocus()) tab_order.emplace_back(control->TabIndex(), widget);
  }
  SetTabOrder(std::move(tab_order));
  // The user's moves of the focus (Tab, a click) become the form's active control.
  QObject::connect(qApp, &QApplication::focusChanged, &context_, [this](QWidget*, QWidget* now) {
    for (auto& [control, widget] : widgets_) {
      if (widget == now) form_.InputFocus(*const_cast<forms::Control*>(control));
    }
  });
}

QWidget* QtFormPeer::CreateWidget(forms::Control& control, QWidget* parent) {
  if (auto* box = dynamic_cast<forms::PictureBox*>(&control)) return new BoxWidget(*box, parent);
  if (auto* image = dynamic_cast<forms::Image*>(&control)) return new ImageWidget(*image, parent);
  if (auto* frame = dynamic_cast<forms::Frame*>(&control)) {
    return new FrameWidget(ToQString(frame->Caption()), parent);
  }
  if (auto* box = dynamic_cast<forms::TextBox*>(&control)) {
    auto* edit = new QLineEdit(ToQString(box->GetText()), parent);
    QObject::connect(edit, &QLineEdit::textEdited, &context_,
                     [box](const QString& text) { box->InputText(FromQString(text)); });
    return edit;
  }
  if (auto* button = dynamic_cast<forms::CommandButton*>(&control)) {
    auto* push = new QPushButton(ToQString(button->Caption()), parent);
    push->setAutoDefault(false);
    push->setFont(ToQFont(button->Font()));
    QObject::connect(push, &QPushButton::clicked, &context_, [button] { button->InputClick(); });
    return push;
  }
  if (auto* option = dynamic_cast<forms::OptionButton*>(&control)) {
    auto* radio = new QRadioButton(ToQString(option->Caption()), parent);
    radio->setAutoExclusive(false);
    radio->setChecked(option->Value());
    QObject::connect(radio, &QRadioButton::clicked, &context_, [option, radio] {
      option->InputClick();
      radio->setChecked(option->Value());
    });
    return radio;
  }
  return nullptr;
}

HWND QtFormPeer::Handle(const forms::Control& control) const {
  if (&control == &form_) {
    return window_ != nullptr ? static_cast<HWND>(window_->winId()) : 0;
  }
  auto [it, added] = handles_.try_emplace(&control, 0);
  if (added) {
    static HWND next = kFirstControlHandle;
    it->second = next++;
    ControlHandles()[it->second] = {const_cast<QtFormPeer*>(this),
                                    const_cast<forms::Control*>(&control)};
  }
  return it->second;
}

QRect QtFormPeer::PixelRect(const forms::Control& control) const {
  const platform::ScreenInfo& screen = platform::Screen();
  const float tx = screen.TwipsPerPixelX(), ty = screen.TwipsPerPixelY();
  return QRect(ToPixels(control.Left(), tx), ToPixels(control.Top(), ty),
               ToPixels(control.Width(), tx), ToPixels(control.Height(), ty));
}

QRect QtFormPeer::PlacedGeometry() const {
  return window_->geometry().adjusted(-decoration_.left, -decoration_.top, decoration_.right,
                                      decoration_.bottom);
}

QRect QtFormPeer::ClientRect(const QRect& outer) const {
  return outer.adjusted(decoration_.left, decoration_.top, -decoration_.right, -decoration_.bottom);
}

void QtFormPeer::ApplyFormGeometry() {
  if (window_ == nullptr) return;
  if (reporting_) {
    apply_after_report_ = true;
    return;
  }
  const QRect r = PixelRect(form_);
  const QRect placed = PlacedGeometry();
  // What the window already shows is never asked for again: a window manager's adjustment
  // taken into the model is not sent back to it as a new request.
  if (r == placed) return;
  if (r.size() != placed.size()) Remember(requested_sizes_, r.size());
  if (r.topLeft() != placed.topLeft()) Remember(requested_positions_, r.topLeft());
  // A fixed border: the window manager offers no resizing and no maximising.
  if (form_.Style().Border == forms::BorderStyle::Sizable) {
    // One request that names the position too: a resize alone sends the position that the
    // QWindow holds, which can lag behind the widget's (under openbox it stayed at 0, 0 while
    // the frame stood elsewhere, and the frame jumped to the corner when it grew). It places
    // the client area, which is what the window's own reports give back (compared like with
    // like even where a window manager adds a decoration).
    window_->setGeometry(r);
  } else {
    // The client area inside the decoration: a move would place the decoration's corner once
    // Qt knows it and the client's before.
    const QRect client = ClientRect(r);
    window_->setFixedSize(client.size());
    window_->setGeometry(client);
  }
}

void QtFormPeer::ApplyGeometry(forms::Control& control) {
  if (&control == &form_) {
    ApplyFormGeometry();
  } else if (QWidget* widget = WidgetOf(control)) {
    widget->setGeometry(PixelRect(control));
  }
}

void QtFormPeer::ApplyVisible(forms::Control& control) {
  QWidget* widget = WidgetOf(control);
  if (widget == nullptr) return;
  if (widget == window_ && control.Visible() && !shown_before_) {
    ShowFirstTime();
  } else {
    widget->setVisible(control.Visible());
  }
}

// Qt shows a window's child widgets before it asks for the window to be mapped, and that work
// delays the map. The first time, the window is mapped with its controls hidden and they are
// shown right after: they are in place before its first paint, which comes from the event loop.
// A dialog comes up in front of the frames and takes the focus; a window manager that keeps
// newer windows from taking the focus is asked for it with the time of the user's command.
void QtFormPeer::ShowFirstTime() {
  shown_before_ = true;
  QWidget* controls = window_->Client();
  controls->hide();
  if (decorated_) OpenInFrontOfOwnWindows(*window_);
  window_->show();
  ApplySmallestSize();
  if (decorated_ && !window_->testAttribute(Qt::WA_ShowWithoutActivating)) {
    window_->activateWindow();
  }
  x11::Flush();
  controls->show();
}

void QtFormPeer::Changed(forms::Control& control, forms::Change what) {
  QWidget* widget = WidgetOf(control);
  if (widget == nullptr) return;
  switch (what) {
    case forms::Change::Geometry:
      ApplyGeometry(control);
      break;
    case forms::Change::Visible:
      ApplyVisible(control);
      break;
    case forms::Change::Enabled:
      widget->setEnabled(control.Enabled());
      break;
    case forms::Change::Caption:
      if (&control == &form_) SetTitle();
      if (auto* c = dynamic_cast<forms::CaptionedControl*>(&control)) {
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
          button->setText(ToQString(c->Caption()));
        if (auto* group = qobject_cast<QGroupBox*>(widget))
          group->setTitle(ToQString(c->Caption()));
      }
      break;
    case forms::Change::Text:
      if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        edit->setText(ToQString(static_cast<forms::TextBox&>(control).GetText()));
      }
      break;
    case forms::Change::Value:
      if (auto* radio = qobject_cast<QRadioButton*>(widget)) {
        radio->setChecked(static_cast<forms::OptionButton&>(control).Value());
      }
      break;
    case forms::Change::Icon:
      if (auto* icon = dynamic_cast<const BitmapPicture*>(form_.Icon().get())) {
        window_->setWindowIcon(QIcon(QPixmap::fromImage(icon->Image())));
      }
      break;
    case forms::Change::Font:
      if (&control == &form_) window_->setFont(ToQFont(form_.Font()));
      if (auto* button = dynamic_cast<forms::CommandButton*>(&control)) {
        widget->setFont(ToQFont(button->Font()));
      }
      break;
    case forms::Change::Focus:
      widget->setFocus(Qt::OtherFocusReason);
      break;
    case forms::Change::Picture:
      if (auto* image = dynamic_cast<ImageWidget*>(widget)) image->PictureChanged();
      widget->update();
      break;
    case forms::Change::BackColor:
    case forms::Change::Repaint:
      widget->update();
      break;
    case forms::Change::Activate:
      if (&control == &form_) {
        window_->setWindowState(window_->windowState() & ~Qt::WindowMinimized);
        if (decorated_) OpenInFrontOfOwnWindows(*window_);
        window_->show();
        window_->raise();
        window_->activateWindow();
      }
      break;
  }
}

void QtFormPeer::SetTitle() {
  window_->setWindowTitle(ToQString(form_.Caption()));
  // The toolkit names a window without a caption after the program in _NET_WM_NAME, and leaves
  // WM_NAME, which older tools and managers read, empty.
  x11::CopyNetWmNameToWmName(window_->winId());
}

void QtFormPeer::ShowWithoutActivating() {
  if (window_ == nullptr) return;
  window_->setAttribute(Qt::WA_ShowWithoutActivating, true);
  // The native window exists from the start (its id is the form's handle), and Qt hands the
  // attribute to it only when it creates it: tell the window directly, so that the show sets
  // _NET_WM_USER_TIME 0 and the window manager gives it no focus.
  if (QWindow* handle = window_->windowHandle()) {
    handle->setProperty("_q_showWithoutActivating", true);
  }
}

void QtFormPeer::DisableClose() {
  close_disabled_ = true;
  if (window_ != nullptr) RemoveCloseFunction(*window_);
}

void QtFormPeer::WindowPlaced() {
  if (decorated_) LearnDecoration(*window_);
  const QRect placed = PlacedGeometry();
  ReportPlacement(!WasRequested(requested_positions_, placed.topLeft()),
                  !WasRequested(requested_sizes_, placed.size()), placed);
}

void QtFormPeer::MoveResizeLoopEnded() {
  // Everything the window did during the loop was the user's: no earlier request can be
  // recognised in it any more.
  requested_positions_.clear();
  requested_sizes_.clear();
  // A window manager that died during its loop left the window where it had moved it, and
  // told the toolkit nothing: the model takes the server's place, and the widget is set to it
  // through the model.
  const std::optional<QRect> server = ServerGeometry();
  ReportPlacement(true, true, server.value_or(PlacedGeometry()));
}

std::optional<QRect> QtFormPeer::ServerGeometry() const {
  const std::optional<x11::Placement> placement = x11::UnmanagedPlacement(window_->winId());
  if (!placement) return std::nullopt;
  // The toolkit's own rule for a device position: scaled about its screen's origin.
  const qreal ratio = window_->devicePixelRatioF();
  const QPoint origin =
      window_->screen() != nullptr ? window_->screen()->geometry().topLeft() : QPoint();
  const QPoint device(placement->x, placement->y);
  const QRect client(origin + ((device - origin).toPointF() / ratio).toPoint(),
                     (QSizeF(placement->width, placement->height) / ratio).toSize());
  return client.adjusted(-decoration_.left, -decoration_.top, decoration_.right,
                         decoration_.bottom);
}

void QtFormPeer::ReportPlacement(bool move, bool resize, const QRect& placed) {
  if (window_ == nullptr || reporting_) return;
  const platform::ScreenInfo& screen = platform::Screen();
  const QRect model = PixelRect(form_);
  reporting_ = true;
  if (move && placed.topLeft() != model.topLeft()) {
    form_.InputMoved(static_cast<float>(placed.x()) * screen.TwipsPerPixelX(),
                     static_cast<float>(placed.y()) * screen.TwipsPerPixelY());
  }
  if (resize && placed.size() != model.size()) {
    form_.InputResized(static_cast<float>(placed.width()) * screen.TwipsPerPixelX(),
                       static_cast<float>(placed.height()) * screen.TwipsPerPixelY());
  }
  reporting_ = false;
  if (std::exchange(apply_after_report_, false)) ApplyFormGeometry();
}

void QtFormPeer::SmallestClientArea(int width, int height) {
  smallest_client_ = QSize(width, height);
  if (shown_before_) ApplySmallestSize();
}

QSize QtFormPeer::SmallestSize() const {
  if (smallest_client_.isEmpty()) return {};
  return smallest_client_ + QSize(NonClientWidthPixels(), NonClientHeightPixels());
}

// The window manager's hint alone (WM_NORMAL_HINTS): the widget itself takes any size the
// model asks for, so that its reports stay those of the requests. Given once the window is
// shown, when the hint carries the window's real place.
void QtFormPeer::ApplySmallestSize() {
  if (window_ == nullptr || window_->windowHandle() == nullptr || smallest_client_.isEmpty()) {
    return;
  }
  window_->windowHandle()->setMinimumSize(SmallestSize());
}

forms::MenuItem* QtFormPeer::PopupMenu(forms::MenuItem& menu, int) {
  // Qt's menus take a release of either button on an item, as the right-button option asks.
  QMenu popup(window_);
  std::map<QAction*, forms::MenuItem*> actions;
  AddMenuItems(popup, menu, actions);
  FocusBeforePopup(*window_);
  QAction* chosen = popup.exec(QCursor::pos());
  auto it = actions.find(chosen);
  return it != actions.end() ? it->second : nullptr;
}

void OpenInFrontOfOwnWindows(QWidget& window) {
  if (OtherWindowInFront(window)) x11::ChangeStates(window.winId(), {kAbove}, true);
}

std::unique_ptr<forms::FormPeer> QtForms::CreatePeer(forms::Form& form) {
  return std::make_unique<QtFormPeer>(form);
}

QtFormPeer* QtForms::PeerOf(HWND hwnd) {
  if (auto it = Peers().find(hwnd); it != Peers().end()) return it->second;
  if (auto it = ControlHandles().find(hwnd); it != ControlHandles().end()) return it->second.first;
  return nullptr;
}

std::vector<HWND> QtForms::FormHandles() {
  std::vector<HWND> handles;
  for (const auto& [hwnd, peer] : Peers()) handles.push_back(hwnd);
  return handles;
}

forms::Control* QtForms::ControlOf(HWND hwnd) {
  if (auto it = Peers().find(hwnd); it != Peers().end()) return &it->second->Model();
  if (auto it = ControlHandles().find(hwnd); it != ControlHandles().end()) return it->second.second;
  return nullptr;
}

}  // namespace tz::qt
