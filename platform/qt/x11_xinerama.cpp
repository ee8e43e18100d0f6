/*
 * Asks the X server over xcb for its Xinerama heads, one blocking round trip per question, and
 * turns any failure along the way into an empty list. The overload without arguments borrows Qt's
 * connection and hands it to the other, which does the querying.
 */
#include "platform/qt/x11_xinerama.h"

#include <QtGui/qguiapplication_platform.h>
#include <QGuiApplication>

#include <cstdlib>
#include <memory>

#include <xcb/xcb.h>
#include <xcb/xinerama.h>

namespace tz::qt::x11 {

namespace {

xcb_connection_t* Connection() {
  auto* x11 =
      qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
  // A connection in error stays unusable, so it counts as none.
  return connection != nullptr && xcb_connection_has_error(connection) == 0 ? connection : nullptr;
}

template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

}  // namespace

std::vector<platform::PixelRect> XineramaHeads() {
  return XineramaHeads(Connection());
}

std::vector<platform::PixelRect> XineramaHeads(xcb_connection_t* connection) {
  std::vector<platform::PixelRect> heads;
  if (connection == nullptr) return heads;
  // xcb caches this answer and owns it, so it must not be freed. Sending a request of an absent
  // extension would make xcb shut down the whole connection, Qt's included.
  const xcb_query_extension_reply_t* extension =
      xcb_get_extension_data(connection, &xcb_xinerama_id);
  if (extension == nullptr || extension->present == 0) return heads;
  const ReplyPtr<xcb_xinerama_is_active_reply_t> active(
      xcb_xinerama_is_active_reply(connection, xcb_xinerama_is_active(connection), nullptr),
      &std::free);
  if (active == nullptr || active->state == 0) return heads;
  const ReplyPtr<xcb_xinerama_query_screens_reply_t> screens(
      xcb_xinerama_query_screens_reply(connection, xcb_xinerama_query_screens(connection), nullptr),
      &std::free);
  if (screens == nullptr) return heads;
  // Points into the reply's own memory, valid only while `screens` lives.
  const xcb_xinerama_screen_info_t* info = xcb_xinerama_query_screens_screen_info(screens.get());
  const int count = xcb_xinerama_query_screens_screen_info_length(screens.get());
  for (int i = 0; i < count; ++i) {
    heads.push_back({info[i].x_org, info[i].y_org, info[i].width, info[i].height});
  }
  return heads;
}

}  // namespace tz::qt::x11
