/*
 * Shows a forms model as native windows and feeds the user's actions back into it. A peer creates
 * the form's window and then its controls, recording them in two maps that lead from control to
 * window and back. Model changes arrive through Changed, which finds the window and updates it;
 * moves, commands, closes and drops go the other way, from the window procedures to the model's
 * Input calls. While the model is placing a window, applying_ stops that placement from being
 * reported as the user's. Live peers also sit in one shared set, which DialogMessage and PeerOf
 * search.
 */
#include "platform/win32/win32_forms.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/forms/peer_rules.h"
#include "platform/runtime.h"
#include "platform/win32/system/wide.h"
#include "platform/win32/win32_drop.h"
#include "platform/win32/win32_own_border.h"
#include "platform/win32/win32_picture.h"
#include "platform/win32/win32_runtime.h"

namespace tz::win32 {

namespace {

using tz::forms::Change;
using tz::forms::Control;
using tz::forms::DrawsOwnBorder;
using tz::forms::ToPixels;

constexpr wchar_t kFormClass[] = L"TazelForm";
constexpr wchar_t kBoxClass[] = L"TazelBox";
constexpr wchar_t kImageClass[] = L"TazelImage";
// Destroys a form's window once the event that unloaded it is over.
constexpr UINT kDeferredDestroy = WM_APP + 1;
constexpr int kFirstControlId = 100;
// The largest window coordinate the system keeps.
constexpr LONG kLargestWindow = 32767;

// The set does not own its peers: each one enters it at the end of its constructor and leaves it
// first thing in its destructor.
std::set<Win32FormPeer*>& LoadedPeers() {
  static std::set<Win32FormPeer*> peers;
  return peers;
}

// T must be the type that was stored: the peer for a form's window, a Control for a picture box or
// image. The result is null before the pointer is stored and after the peer's destructor has
// cleared it.
template <class T>
T* UserData(HWND hwnd) {
  return reinterpret_cast<T*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

bool HoldsFrame(const tz::forms::Form& form) {
  const auto& controls = form.Controls();
  return std::any_of(controls.begin(), controls.end(), [](const Control* control) {
    return dynamic_cast<const tz::forms::Frame*>(control) != nullptr;
  });
}

DWORD StyleOf(const tz::forms::Form& form) {
  const tz::forms::FormStyle& style = form.Style();
  // A group box is transparent: the form paints the background inside it, so a form holding
  // one must not clip its children out of its own painting.
  const DWORD clip = HoldsFrame(form) ? 0 : WS_CLIPCHILDREN;
  // A form that draws its own border gets no caption, whatever its border style says, but keeps
  // the sizing frame.
  if (DrawsOwnBorder(form)) return WS_POPUP | WS_THICKFRAME | clip;
  if (style.Border == tz::forms::BorderStyle::None) return WS_POPUP | clip;
  DWORD window_style = WS_CAPTION | clip;
  if (style.Border == tz::forms::BorderStyle::Sizable) window_style |= WS_THICKFRAME;
  if (style.ControlBox) window_style |= WS_SYSMENU;
  // The system shows the minimize and maximize buttons only beside a system menu, so both depend
  // on ControlBox.
  if (style.ControlBox && style.MinButton) window_style |= WS_MINIMIZEBOX;
  if (style.ControlBox && style.MaxButton) window_style |= WS_MAXIMIZEBOX;
  return window_style;
}

// WS_EX_APPWINDOW gives the window a taskbar button; a tool window gets none.
DWORD ExStyleOf(const tz::forms::Form& form) {
  return form.Style().ShowInTaskbar ? WS_EX_APPWINDOW : WS_EX_TOOLWINDOW;
}

int ButtonCode(UINT message) {
  switch (message) {
    case WM_LBUTTONDOWN:
      return tz::forms::vbLeftButton;
    case WM_RBUTTONDOWN:
      return tz::forms::vbRightButton;
    case WM_MBUTTONDOWN:
      return tz::forms::vbMiddleButton;
    default:
      return 0;
  }
}

// A mouse press on a picture box or an image, reported into the model.
bool ReportMouseDown(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  const int button = ButtonCode(message);
  auto* control = UserData<Control>(hwnd);
  if (button == 0 || control == nullptr) return false;
  // The bits add up: Shift is 1, Ctrl 2 and Alt 4, so Ctrl with Alt gives 6. The message's own
  // flags do not cover Alt, which is why the key state is asked for it.
  const int shift = ((wparam & MK_SHIFT) ? 1 : 0) | ((wparam & MK_CONTROL) ? 2 : 0) |
                    (GetKeyState(VK_MENU) < 0 ? 4 : 0);
  const tz::platform::ScreenInfo& screen = tz::platform::Screen();
  // The packed halves are unsigned; going through short keeps a position left of or above the
  // window negative, so 0xFFFF becomes -1 and not 65535.
  const float x = static_cast<float>(static_cast<short>(LOWORD(lparam))) * screen.TwipsPerPixelX();
  const float y = static_cast<float>(static_cast<short>(HIWORD(lparam))) * screen.TwipsPerPixelY();
  if (auto* box = dynamic_cast<tz::forms::PictureBox*>(control))
    box->InputMouseDown(button, shift, x, y);
  if (auto* image = dynamic_cast<tz::forms::Image*>(control))
    image->InputMouseDown(button, shift, x, y);
  return true;
}

// True tells the window procedure to stop there; passing WM_SETCURSOR on to the system would put
// the class's arrow back.
bool SetHourglassCursor() {
  if (CurrentMousePointer() != tz::platform::vbHourglass) return false;
  SetCursor(LoadCursorW(nullptr, IDC_WAIT));
  return true;
}

// Null both for an empty reference and for a picture of some other class, so callers need one
// test.
const Win32Picture* PictureOf(const tz::platform::PictureRef& picture) {
  return dynamic_cast<const Win32Picture*>(picture.get());
}

// The whole client area is filled first because ControlProc answers WM_ERASEBKGND without
// painting. The picture is then drawn at its natural size from the top left corner, whatever the
// size of the box.
void PaintBox(HWND hwnd, const tz::forms::PictureBox& box) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(hwnd, &paint);
  RECT client;
  GetClientRect(hwnd, &client);
  HBRUSH brush = CreateSolidBrush(ToColorRef(box.BackColor()));
  FillRect(dc, &client, brush);
  DeleteObject(brush);
  if (const Win32Picture* picture = PictureOf(box.Picture())) {
    const tz::platform::ScreenInfo& screen = tz::platform::Screen();
    const RECT natural{0, 0, ToPixels(picture->Width(), screen.TwipsPerPixelX()),
                       ToPixels(picture->Height(), screen.TwipsPerPixelY())};
    picture->Draw(dc, natural);
  }
  EndPaint(hwnd, &paint);
}

// An image has no background of its own: under a picture's transparent parts (and where it
// has none) it shows its container's colour, as a picture box holding it paints that.
COLORREF BackgroundOf(const tz::forms::Image& image) {
  if (const auto* box = dynamic_cast<const tz::forms::PictureBox*>(image.Container()))
    return ToColorRef(box->BackColor());
  return GetSysColor(COLOR_BTNFACE);
}

void PaintImage(HWND hwnd, const tz::forms::Image& image) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(hwnd, &paint);
  RECT client;
  GetClientRect(hwnd, &client);
  HBRUSH brush = CreateSolidBrush(BackgroundOf(image));
  FillRect(dc, &client, brush);
  DeleteObject(brush);
  if (const Win32Picture* picture = PictureOf(image.Picture())) {
    // The client rectangle starts at 0, 0, so without Stretch only the right and bottom edges need
    // replacing to give the picture its natural size.
    RECT target = client;
    if (!image.Stretch()) {
      const tz::platform::ScreenInfo& screen = tz::platform::Screen();
      target.right = ToPixels(picture->Width(), screen.TwipsPerPixelX());
      target.bottom = ToPixels(picture->Height(), screen.TwipsPerPixelY());
    }
    picture->Draw(dc, target);
  }
  EndPaint(hwnd, &paint);
}

// GetMenuState answers -1 for an item that is not in the menu. A window with no system menu at all
// counts as still closable.
bool CloseRemoved(HWND hwnd) {
  HMENU menu = GetSystemMenu(hwnd, FALSE);
  return menu != nullptr && GetMenuState(menu, SC_CLOSE, MF_BYCOMMAND) == static_cast<UINT>(-1);
}

// The peer is null while the window is being built and again once the peer is gone, so each use of
// it is guarded. A window with its own border gets the first look at a message, and what it
// handles goes no further.
LRESULT CALLBACK FormProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* peer = UserData<Win32FormPeer>(hwnd);
  if (LRESULT result = 0;
      HasOwnBorder(hwnd) && OwnBorderMessage(hwnd, message, wparam, lparam, result)) {
    return result;
  }
  switch (message) {
    // Posted by the peer's destructor, which has already cleared the user data, so the messages
    // sent during destruction find no peer.
    case kDeferredDestroy:
      DestroyWindow(hwnd);
      return 0;
    // Breaking out instead of returning matters: the default handling of this message is what
    // sends WM_SIZE and WM_MOVE.
    case WM_WINDOWPOSCHANGED:
      if (peer != nullptr) peer->WindowPlaced();
      break;
    case WM_GETMINMAXINFO: {
      // The frame takes the size its layout gives it, past the screen's edge when the picture
      // is fitted to the whole height: the system's own bound is the screen and its border.
      // The user drags the border down to the form's smallest size, not to the system's.
      DefWindowProcW(hwnd, message, wparam, lparam);
      auto* sizes = reinterpret_cast<MINMAXINFO*>(lparam);
      sizes->ptMaxTrackSize = {kLargestWindow, kLargestWindow};
      const SIZE smallest = peer != nullptr ? peer->SmallestSize() : SIZE{0, 0};
      // With no smallest size set, the system's own minimum stays in place.
      if (smallest.cx > 0) sizes->ptMinTrackSize = {smallest.cx, smallest.cy};
      return 0;
    }
    case WM_COMMAND:
      // A control's notification carries its window in lparam; commands from menus and
      // accelerators carry 0 there and are ignored. Popup choices do not come this way, as
      // PopupMenu gets them as a return value.
      if (peer != nullptr && lparam != 0) {
        peer->ControlCommand(reinterpret_cast<HWND>(lparam), HIWORD(wparam));
      }
      return 0;
    // The request goes to the model, and returning 0 keeps the default handling from destroying
    // the window itself.
    case WM_CLOSE:
      // Without its Close command a window refuses every close request: the close button's
      // and Alt+F4's alike.
      if (peer != nullptr && !CloseRemoved(hwnd)) peer->Model().InputClosed();
      return 0;
    case WM_SETCURSOR:
      if (SetHourglassCursor()) return TRUE;
      break;
    case WM_DROPFILES:
      // Dropped on the frame or on a picture in it, which pass their drops to it.
      if (peer != nullptr) {
        peer->Model().InputFilesDropped(TakeDroppedFiles(reinterpret_cast<HDROP>(wparam)));
      } else {
        // Nobody is left to read the paths, but the handle still has to be freed.
        DragFinish(reinterpret_cast<HDROP>(wparam));
      }
      return 0;
    case WM_DISPLAYCHANGE:
      // The monitors changed. A window the system has moved onto a monitor already has its new
      // place in the model; one it left off every monitor is brought back by the program.
      if (peer != nullptr) {
        tz::forms::Form& form = peer->Model();
        form.InputDisplayChanged(form.Left(), form.Top(), form.Width(), form.Height());
      }
      break;
    default:
      break;
  }
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

// Serves the picture box and image classes. Until CreateControlWindow has stored the control the
// pointer is null, the casts yield null as well, and messages such as WM_PAINT fall through to the
// default handling.
LRESULT CALLBACK ControlProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* control = UserData<Control>(hwnd);
  switch (message) {
    // Claims the background as erased: the paint functions fill the whole client area themselves,
    // and erasing first would make it flicker.
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      if (auto* box = dynamic_cast<tz::forms::PictureBox*>(control)) {
        PaintBox(hwnd, *box);
        return 0;
      }
      if (auto* image = dynamic_cast<tz::forms::Image*>(control)) {
        PaintImage(hwnd, *image);
        return 0;
      }
      break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      if (ReportMouseDown(hwnd, message, wparam, lparam)) return 0;
      break;
    case WM_SETCURSOR:
      if (SetHourglassCursor()) return TRUE;
      break;
    case WM_DROPFILES:
      PassDropToForm(hwnd, reinterpret_cast<HDROP>(wparam));
      return 0;
    default:
      break;
  }
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

// The icon is the one with resource number 1 in the program's own module. A null background means
// the system paints none, leaving that to the window procedure.
void RegisterWindowClass(const wchar_t* name, WNDPROC procedure, HBRUSH background) {
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof window_class;
  window_class.style = CS_DBLCLKS;
  window_class.lpfnWndProc = procedure;
  window_class.hInstance = GetModuleHandleW(nullptr);
  window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  window_class.hbrBackground = background;
  window_class.hIcon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1));
  window_class.lpszClassName = name;
  RegisterClassExW(&window_class);
}

// Fills the menu from the visible items and records in `commands` which number stands for which
// item. An invisible item is skipped together with everything below it.
void AddMenuItems(HMENU menu, tz::forms::MenuItem& parent,
                  std::map<UINT, tz::forms::MenuItem*>& commands) {
  for (tz::forms::MenuItem* item : parent.Items()) {
    if (!item->Visible()) continue;
    if (item->IsSeparator()) {
      AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
      continue;
    }
    const std::wstring caption = Wide(item->Caption());
    UINT flags = MF_STRING | (item->Enabled() ? 0 : MF_GRAYED) | (item->Checked() ? MF_CHECKED : 0);
    if (!item->Items().empty()) {
      // The submenu is filled before it is attached. Once attached it belongs to its parent menu
      // and is destroyed with it.
      HMENU submenu = CreatePopupMenu();
      AddMenuItems(submenu, *item, commands);
      AppendMenuW(menu, flags | MF_POPUP, reinterpret_cast<UINT_PTR>(submenu), caption.c_str());
    } else {
      // Numbers start at 1 because 0 is what TrackPopupMenu returns when nothing is chosen. The
      // map is shared through the recursion, so numbers stay unique across submenus: with two
      // commands recorded, the next gets 3.
      const UINT command = static_cast<UINT>(commands.size()) + 1;
      commands[command] = item;
      AppendMenuW(menu, flags, command, caption.c_str());
    }
  }
}

}  // namespace

// The classes have to be registered before any peer creates a window of them. The form's brush
// belongs to the system and must not be deleted; the two control classes paint their own
// background.
Win32Forms::Win32Forms() {
  RegisterWindowClass(kFormClass, FormProc, GetSysColorBrush(COLOR_BTNFACE));
  RegisterWindowClass(kBoxClass, ControlProc, nullptr);
  RegisterWindowClass(kImageClass, ControlProc, nullptr);
}

std::unique_ptr<tz::forms::FormPeer> Win32Forms::CreatePeer(tz::forms::Form& form) {
  return std::make_unique<Win32FormPeer>(form);
}

// A message belongs to a dialog when it is addressed to the form's window or to a descendant of
// it, and the first match decides. True means IsDialogMessageW has already processed the message,
// so it must not be dispatched again.
bool Win32Forms::DialogMessage(MSG& message) {
  for (Win32FormPeer* peer : LoadedPeers()) {
    HWND window = peer->Window();
    if (!peer->IsDialog() || (message.hwnd != window && !IsChild(window, message.hwnd))) continue;
    return IsDialogMessageW(window, &message) != 0;
  }
  return false;
}

Win32FormPeer* Win32Forms::PeerOf(HWND window) {
  for (Win32FormPeer* peer : LoadedPeers()) {
    if (peer->Window() == window) return peer;
  }
  return nullptr;
}

Win32FormPeer::Win32FormPeer(tz::forms::Form& form) : form_(form) {
  const RECT r = PixelRect(form);
  window_ = CreateWindowExW(ExStyleOf(form), kFormClass, Wide(form.Caption()).c_str(),
                            StyleOf(form), r.left, r.top, r.right - r.left, r.bottom - r.top,
                            nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  // The frame's thickness is measured on the real window: an outer size of 316 by 239 around a
  // client area of 300 by 200 gives 16 by 39. A client rectangle starts at 0, 0, so its right and
  // bottom are its size.
  RECT outer, client;
  GetWindowRect(window_, &outer);
  GetClientRect(window_, &client);
  non_client_ = {(outer.right - outer.left) - client.right,
                 (outer.bottom - outer.top) - client.bottom};
  SendMessageW(window_, WM_SETFONT, reinterpret_cast<WPARAM>(FontOf(form.Font())), FALSE);
  CreateControls();
  AcceptDroppedFiles(window_, form);
  // Stored only after the controls exist, so that messages sent while they are being created do
  // not reach a half-built peer.
  SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  // Runs the model's present icon through the same path as a later change of it.
  Changed(form, Change::Icon);
  LoadedPeers().insert(this);
}

// Adds the measured frame to the form's smallest client area: 200 by 100 inside a frame of 16 by
// 39 gives 216 by 139. If either side is unset the result is 0 by 0, which FormProc takes as no
// limit.
SIZE Win32FormPeer::SmallestSize() const {
  if (smallest_client_.cx <= 0 || smallest_client_.cy <= 0) return {0, 0};
  return {smallest_client_.cx + non_client_.cx, smallest_client_.cy + non_client_.cy};
}

// The peer may be destroyed from inside an event of its own window, so the window is hidden now
// and destroyed by a posted message. Clearing the user data first keeps messages arriving in
// between away from the dead peer and its controls.
Win32FormPeer::~Win32FormPeer() {
  LoadedPeers().erase(this);
  for (auto& [control, hwnd] : windows_) SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
  SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
  ShowWindow(window_, SW_HIDE);
  PostMessageW(window_, kDeferredDestroy, 0, 0);
  for (HFONT font : fonts_) DeleteObject(font);
}

bool Win32FormPeer::IsDialog() const {
  return !DrawsOwnBorder(form_);
}

HFONT Win32FormPeer::FontOf(const tz::forms::Font& font) {
  HDC screen = GetDC(nullptr);
  const int pixels_per_inch = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  // Points become pixels at 72 to the inch: 8 points at 96 pixels per inch is 10.67, rounded to
  // 11. The negative sign asks for that character height, not the height of the whole cell.
  const int height = -static_cast<int>(std::lround(font.Size * pixels_per_inch / 72.0));
  HFONT handle = CreateFontW(height, 0, 0, 0, font.Bold ? FW_BOLD : FW_NORMAL, font.Italic,
                             font.Underline, font.Strikethru, static_cast<BYTE>(font.Charset),
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                             DEFAULT_PITCH | FF_DONTCARE, Wide(font.Name).c_str());
  // Each call makes a new font, which the peer keeps until its destructor; a font replaced by a
  // later change stays in the list until then.
  fonts_.push_back(handle);
  return handle;
}

// Frames are skipped because their controls are placed on the frame's own parent, as PixelRect
// also assumes; the two must agree. A container whose window is not yet recorded yields the form's
// window, so a picture box must come before its contents in the form's list.
HWND Win32FormPeer::ParentOf(const Control& control) const {
  const Control* container = control.Container();
  while (container != &form_ && dynamic_cast<const tz::forms::Frame*>(container) != nullptr) {
    container = container->Container();
  }
  if (container == &form_) return window_;
  auto it = windows_.find(container);
  return it != windows_.end() ? it->second : window_;
}

RECT Win32FormPeer::PixelRect(const Control& control) const {
  const tz::platform::ScreenInfo& screen = tz::platform::Screen();
  // Each offset is converted on its own and then added: at 15 twips per pixel, a control at 120 in
  // a frame at 240 lands at 8 + 16 = 24 pixels.
  const float tx = screen.TwipsPerPixelX(), ty = screen.TwipsPerPixelY();
  int left = ToPixels(control.Left(), tx), top = ToPixels(control.Top(), ty);
  // A frame is no window of its own for its controls: they are placed on the frame's parent.
  for (const Control* c = control.Container();
       c != nullptr && c != &form_ && dynamic_cast<const tz::forms::Frame*>(c) != nullptr;
       c = c->Container()) {
    left += ToPixels(c->Left(), tx);
    top += ToPixels(c->Top(), ty);
  }
  // The size is converted apart from the position, so a control keeps the same pixel size wherever
  // it is moved.
  return RECT{left, top, left + ToPixels(control.Width(), tx),
              top + ToPixels(control.Height(), ty)};
}

void Win32FormPeer::CreateControls() {
  for (Control* control : form_.Controls()) {
    HWND hwnd = CreateControlWindow(*control);
    // A control of a kind without a window stays out of both maps, and later changes to it are
    // ignored.
    if (hwnd == nullptr) continue;
    windows_[control] = hwnd;
    controls_[hwnd] = control;
    // Windows are created without WS_VISIBLE, so they are enabled or disabled before they first
    // appear. SW_SHOWNA shows them without activating them.
    EnableWindow(hwnd, control->Enabled());
    ShowWindow(hwnd, control->Visible() ? SW_SHOWNA : SW_HIDE);
  }
  ArrangeSiblings();
}

// The dialog keys move through sibling windows in their order from the top: the controls that
// take the focus come first, in their tab order, and the group boxes last, below the controls
// drawn inside them, which would otherwise clip the whole box out of their own painting. The
// option buttons of one container make one group for the arrow keys; every other control
// starts a group of its own.
void Win32FormPeer::ArrangeSiblings() {
  const auto layer = [](const Control* control) {
    if (dynamic_cast<const tz::forms::Frame*>(control) != nullptr) return 2;
    return control->TakesFocus() ? 0 : 1;
  };
  std::vector<Control*> order;
  for (Control* control : form_.Controls()) {
    if (windows_.count(control) != 0) order.push_back(control);
  }
  // The layer outweighs the tab index: a button with index 5 comes before a picture that takes no
  // focus with index 0. Equal keys keep the order of the form's list.
  std::stable_sort(order.begin(), order.end(), [&](const Control* a, const Control* b) {
    return std::pair(layer(a), a->TabIndex()) < std::pair(layer(b), b->TabIndex());
  });
  std::map<HWND, const Control*> previous;  // by parent window
  for (Control* control : order) {
    HWND hwnd = windows_.at(control);
    // Each window goes below all those placed before it, so the first in the order ends up on top.
    SetWindowPos(hwnd, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // A reference into the map, null for the first control under a parent; the assignment at the
    // loop's end updates the entry for the next sibling.
    const Control*& before = previous[GetParent(hwnd)];
    const auto is_option = [](const Control* c) {
      return dynamic_cast<const tz::forms::OptionButton*>(c) != nullptr;
    };
    const bool continues_group = before != nullptr && is_option(control) && is_option(before) &&
                                 before->Container() == control->Container();
    if (!continues_group) {
      SetWindowLongPtrW(hwnd, GWL_STYLE, GetWindowLongPtrW(hwnd, GWL_STYLE) | WS_GROUP);
    }
    before = control;
  }
}

HWND Win32FormPeer::CreateControlWindow(Control& control) {
  const wchar_t* window_class = nullptr;
  std::wstring caption;
  DWORD style = WS_CHILD | WS_CLIPSIBLINGS;
  DWORD ex_style = 0;
  // The form's font is the default; of the controls handled below, only a command button brings
  // its own.
  HFONT font = FontOf(form_.Font());
  if (auto* box = dynamic_cast<tz::forms::PictureBox*>(&control)) {
    window_class = kBoxClass;
    style |= WS_CLIPCHILDREN;
    if (box->BorderStyle() == 1) ex_style |= WS_EX_CLIENTEDGE;
  } else if (auto* image = dynamic_cast<tz::forms::Image*>(&control)) {
    window_class = kImageClass;
    if (image->BorderStyle() == 1) ex_style |= WS_EX_CLIENTEDGE;  // the sunken 2-pixel border
  } else if (auto* frame = dynamic_cast<tz::forms::Frame*>(&control)) {
    window_class = L"BUTTON";
    caption = Wide(frame->Caption());
    style |= BS_GROUPBOX;
  } else if (auto* text = dynamic_cast<tz::forms::TextBox*>(&control)) {
    window_class = L"EDIT";
    caption = Wide(text->GetText());
    style |= WS_TABSTOP | ES_AUTOHSCROLL;
    ex_style |= WS_EX_CLIENTEDGE;
  } else if (auto* button = dynamic_cast<tz::forms::CommandButton*>(&control)) {
    window_class = L"BUTTON";
    caption = Wide(button->Caption());
    style |= WS_TABSTOP | BS_PUSHBUTTON | BS_MULTILINE;
    font = FontOf(button->Font());
  } else if (auto* option = dynamic_cast<tz::forms::OptionButton*>(&control)) {
    window_class = L"BUTTON";
    caption = Wide(option->Caption());
    // Not the automatic kind: a click does not move the mark by itself. It is reported to the
    // model, and the mark follows the model through Change::Value.
    style |= WS_TABSTOP | BS_RADIOBUTTON;
  } else {
    return nullptr;
  }
  const RECT r = PixelRect(control);
  // The number of windows recorded so far makes the identifier unique: the first gets 100, the
  // third 102. Notifications are matched by window handle, not by this number.
  const auto id = static_cast<UINT_PTR>(kFirstControlId + controls_.size());
  HWND hwnd = CreateWindowExW(ex_style, window_class, caption.c_str(), style, r.left, r.top,
                              r.right - r.left, r.bottom - r.top, ParentOf(control),
                              reinterpret_cast<HMENU>(id), GetModuleHandleW(nullptr), nullptr);
  // Comparing pointers is enough, since window_class was set from these very arrays. The system's
  // own classes get no user data, as their procedures do not read it here.
  if (window_class == kBoxClass || window_class == kImageClass) {
    // Stored as a Control pointer, the type ControlProc reads it back as before casting to the
    // concrete class.
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&control));
    AcceptDroppedFiles(hwnd, form_);
  }
  SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  if (auto* option = dynamic_cast<tz::forms::OptionButton*>(&control)) {
    SendMessageW(hwnd, BM_SETCHECK, option->Value() ? BST_CHECKED : BST_UNCHECKED, 0);
  }
  return hwnd;
}

tz::HWND Win32FormPeer::Handle(const Control& control) const {
  if (&control == &form_) return win32::Handle(window_);
  auto it = windows_.find(&control);
  return it != windows_.end() ? win32::Handle(it->second) : 0;
}

tz::forms::Control* Win32FormPeer::ControlOf(HWND control) const {
  auto it = controls_.find(control);
  return it != controls_.end() ? it->second : nullptr;
}

void Win32FormPeer::ApplyGeometry(Control& control) {
  const RECT r = PixelRect(control);
  // Moving a window sends WM_WINDOWPOSCHANGED before the call returns, so the flag covers the
  // whole placement and WindowPlaced ignores it.
  applying_ = true;
  if (&control == &form_) {
    // The form's place is on the screen; a form pinned into another window is placed in that
    // window's client coordinates.
    POINT corner{r.left, r.top};
    // For an ordinary top-level window this ancestor is the desktop, and the screen coordinates
    // are used as they are.
    if (HWND parent = GetAncestor(window_, GA_PARENT); parent != GetDesktopWindow()) {
      ScreenToClient(parent, &corner);
    }
    SetWindowPos(window_, nullptr, corner.x, corner.y, r.right - r.left, r.bottom - r.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  } else if (auto it = windows_.find(&control); it != windows_.end()) {
    MoveWindow(it->second, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
  }
  applying_ = false;
}

void Win32FormPeer::Changed(Control& control, Change what) {
  HWND hwnd = &control == &form_ ? window_ : nullptr;
  if (hwnd == nullptr) {
    auto it = windows_.find(&control);
    if (it == windows_.end()) return;
    hwnd = it->second;
  }
  switch (what) {
    case Change::Geometry:
      ApplyGeometry(control);
      break;
    case Change::Visible:
      if ((IsWindowVisible(hwnd) != 0) != control.Visible()) {
        // Showing the form activates it, while a control appears without taking the activation.
        ShowWindow(hwnd, control.Visible() ? (&control == &form_ ? SW_SHOW : SW_SHOWNA) : SW_HIDE);
      }
      break;
    case Change::Enabled:
      EnableWindow(hwnd, control.Enabled());
      break;
    case Change::Caption:
      if (&control == &form_) SetWindowTextW(hwnd, Wide(form_.Caption()).c_str());
      if (auto* c = dynamic_cast<tz::forms::CaptionedControl*>(&control)) {
        SetWindowTextW(hwnd, Wide(c->Caption()).c_str());
      }
      break;
    case Change::Text:
      if (auto* text = dynamic_cast<tz::forms::TextBox*>(&control)) {
        // An edit control answers a new text with EN_CHANGE, so the text also comes back to the
        // model through ControlCommand.
        SetWindowTextW(hwnd, Wide(text->GetText()).c_str());
      }
      break;
    case Change::Value:
      if (auto* option = dynamic_cast<tz::forms::OptionButton*>(&control)) {
        SendMessageW(hwnd, BM_SETCHECK, option->Value() ? BST_CHECKED : BST_UNCHECKED, 0);
      }
      break;
    case Change::Icon:
      // A picture that holds no icon leaves the window with the icon it has.
      if (const Win32Picture* icon = PictureOf(form_.Icon()); icon && icon->Icon()) {
        SendMessageW(window_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon->Icon()));
        SendMessageW(window_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon->Icon()));
      }
      break;
    case Change::Font:
      if (auto* button = dynamic_cast<tz::forms::CommandButton*>(&control)) {
        SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(FontOf(button->Font())), TRUE);
      }
      break;
    case Change::Focus:
      SetFocus(hwnd);
      break;
    case Change::BackColor:
    case Change::Picture:
    case Change::Repaint:
      InvalidateRect(hwnd, nullptr, TRUE);
      break;
    case Change::Activate:
      if (&control == &form_) {
        // A minimized window is restored first, since bringing it to the foreground would not open
        // it.
        if (IsIconic(hwnd)) ShowWindow(hwnd, SW_RESTORE);
        SetForegroundWindow(hwnd);
      }
      break;
  }
}

// Compares the real window with the model in whole pixels, so that rounding from twips does not
// look like a move. A window dragged from 100 to 110 pixels at 15 twips per pixel is reported at
// 1650.
void Win32FormPeer::WindowPlaced() {
  if (applying_) return;
  RECT actual;
  GetWindowRect(window_, &actual);
  // Taken once, before anything is reported, so the size is still compared with the old model
  // after InputMoved has run.
  const RECT expected = PixelRect(form_);
  const tz::platform::ScreenInfo& screen = tz::platform::Screen();
  const float tx = screen.TwipsPerPixelX(), ty = screen.TwipsPerPixelY();
  if (actual.left != expected.left || actual.top != expected.top) {
    form_.InputMoved(static_cast<float>(actual.left) * tx, static_cast<float>(actual.top) * ty);
  }
  const LONG width = actual.right - actual.left, height = actual.bottom - actual.top;
  if (width != expected.right - expected.left || height != expected.bottom - expected.top) {
    form_.InputResized(static_cast<float>(width) * tx, static_cast<float>(height) * ty);
  }
}

// An unknown window gives a null control, which fails all three casts, and the notification is
// dropped.
void Win32FormPeer::ControlCommand(HWND hwnd, WORD code) {
  Control* control = ControlOf(hwnd);
  if (auto* button = dynamic_cast<tz::forms::CommandButton*>(control);
      button && code == BN_CLICKED) {
    button->InputClick();
  } else if (auto* option = dynamic_cast<tz::forms::OptionButton*>(control);
             option && code == BN_CLICKED) {
    option->InputClick();
  } else if (auto* text = dynamic_cast<tz::forms::TextBox*>(control); text && code == EN_CHANGE) {
    const int length = GetWindowTextLengthW(hwnd);
    // One more character makes room for the NUL that GetWindowTextW writes; the resize afterwards
    // drops it again.
    std::wstring value(static_cast<std::size_t>(length) + 1, L'\0');
    GetWindowTextW(hwnd, value.data(), length + 1);
    value.resize(static_cast<std::size_t>(length));
    text->InputText(FromWide(value));
  }
}

tz::forms::MenuItem* Win32FormPeer::PopupMenu(tz::forms::MenuItem& menu, int) {
  HMENU popup = CreatePopupMenu();
  std::map<UINT, tz::forms::MenuItem*> commands;
  AddMenuItems(popup, menu, commands);
  POINT cursor;
  GetCursorPos(&cursor);
  // A popup menu closes properly only when its owner is the foreground window.
  SetForegroundWindow(window_);
  const UINT chosen = static_cast<UINT>(
      TrackPopupMenu(popup, TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY | TPM_LEFTALIGN,
                     cursor.x, cursor.y, 0, window_, nullptr));
  // An empty message makes the window's queue turn over after the menu, the customary step for it
  // to close properly the next time.
  PostMessageW(window_, WM_NULL, 0, 0);
  // Destroys the submenus too. The map points at the model's items, not at the menu, so the lookup
  // below still works.
  DestroyMenu(popup);
  // A dismissed menu gives 0, which no command has, so the result is null.
  auto it = commands.find(chosen);
  return it != commands.end() ? it->second : nullptr;
}

}  // namespace tz::win32
