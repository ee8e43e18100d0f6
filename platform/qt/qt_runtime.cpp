#include "platform/qt/qt_runtime.h"

#include <unistd.h>

#include <utility>

#include <QApplication>
#include <QCursor>
#include <QMessageBox>
#include <QScreen>
#include <QWidget>

#include "platform/metafile/check.h"
#include "platform/metafile/played_records.h"
#include "platform/pictures/picture_decoder.h"
#include "platform/pictures/shrink.h"
#include "platform/qt/qt_message_box.h"
#include "platform/qt/qt_picture.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/x11_xinerama.h"

namespace tz::qt {

namespace {

constexpr int MB_TYPEMASK = 0x000F;
constexpr int MB_ICONMASK = 0x00F0;
constexpr int MB_DEFMASK = 0x0F00;
constexpr int MB_SYSTEMMODAL = 0x1000;

QMessageBox::Icon IconOf(int style) {
  switch (style & MB_ICONMASK) {
    case platform::vbCritical:
      return QMessageBox::Critical;
    case platform::vbQuestion:
      return QMessageBox::Question;
    case platform::vbExclamation:
      return QMessageBox::Warning;
    case platform::vbInformation:
      return QMessageBox::Information;
    default:
      return QMessageBox::NoIcon;
  }
}

// The buttons of a style, in their order, with the answer each gives.
std::vector<std::pair<QMessageBox::StandardButton, int>> ButtonsOf(int style) {
  using B = QMessageBox;
  switch (style & MB_TYPEMASK) {
    case platform::vbOKCancel:
      return {{B::Ok, platform::vbOK}, {B::Cancel, platform::vbCancel}};
    case platform::vbAbortRetryIgnore:
      return {{B::Abort, platform::vbAbort},
              {B::Retry, platform::vbRetry},
              {B::Ignore, platform::vbIgnore}};
    case platform::vbYesNoCancel:
      return {{B::Yes, platform::vbYes}, {B::No, platform::vbNo}, {B::Cancel, platform::vbCancel}};
    case platform::vbYesNo:
      return {{B::Yes, platform::vbYes}, {B::No, platform::vbNo}};
    case platform::vbRetryCancel:
      return {{B::Retry, platform::vbRetry}, {B::Cancel, platform::vbCancel}};
    default:
      return {{B::Ok, platform::vbOK}};
  }
}

}  // namespace

// Qt scales none of the program's windows (see qt_backend.cpp), so that its geometries are
// device pixels and its logical dpi is the desktop's (Xft.dpi on X11).
QtScreen::QtScreen() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  const double dpi = screen != nullptr ? screen->logicalDotsPerInch() : 96.0;
  twips_per_pixel_ = static_cast<float>(1440.0 / (dpi > 0 ? dpi : 96.0));
  const platform::PixelRect primary = Monitors().front();
  width_pixels_ = primary.width;
  height_pixels_ = primary.height;
}

std::vector<platform::PixelRect> QtScreen::Monitors() const {
  std::vector<platform::PixelRect> screens;
  const QScreen* primary = QGuiApplication::primaryScreen();
  for (const QScreen* screen : QGuiApplication::screens()) {
    const QRect g = screen->geometry();
    const platform::PixelRect monitor{g.x(), g.y(), g.width(), g.height()};
    if (screen == primary) {
      screens.insert(screens.begin(), monitor);
    } else {
      screens.push_back(monitor);
    }
  }
  std::vector<platform::PixelRect> monitors =
      platform::DesktopMonitors(std::move(screens), x11::XineramaHeads());
  if (monitors.empty()) monitors.push_back({0, 0, 1024, 768});
  return monitors;
}

void QtRuntime::SetMousePointer(int pointer) {
  if (pointer == pointer_) return;
  if (pointer_ != platform::vbDefault) QApplication::restoreOverrideCursor();
  if (pointer == platform::vbHourglass) QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  pointer_ = pointer;
}

Text ExecutableFolder() {
  std::string exe(4096, '\0');
  const ssize_t length = readlink("/proc/self/exe", exe.data(), exe.size());
  if (length <= 0) return text::FromFileName(".");
  exe.resize(static_cast<std::size_t>(length));
  const std::size_t slash = exe.rfind('/');
  return text::FromFileName(slash == 0 ? std::string("/") : exe.substr(0, slash));
}

Text QtRuntime::AppPath() const {
  return ExecutableFolder();
}

// The argument is a file name: a launcher passes it as the file system holds it.
Text QtRuntime::CommandLine() const {
  return text::FromFileName(command_line_);
}

int QtRuntime::MsgBox(const Text& prompt, int style, const Text& title) {
  OwnedMessageBox box(IconOf(style), ToQString(title), ToQString(prompt));
  const auto buttons = ButtonsOf(style);
  for (const auto& [button, answer] : buttons) box.addButton(button);
  const std::size_t default_index = static_cast<std::size_t>((style & MB_DEFMASK) >> 8);
  if (default_index < buttons.size()) box.setDefaultButton(buttons[default_index].first);
  box.setWindowModality(Qt::ApplicationModal);
  if ((style & MB_SYSTEMMODAL) != 0) {
    box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
  }
  box.exec();
  const auto clicked = box.standardButton(box.clickedButton());
  for (const auto& [button, answer] : buttons) {
    if (button == clicked) return answer;
  }
  // Closed by the window manager: the box's escape answer, else its first button's.
  return buttons.size() > 1 ? buttons.back().second : buttons.front().second;
}

void QtRuntime::DoEvents() {
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void QtRuntime::End() {
  ended_ = true;
  SetMousePointer(platform::vbDefault);
  for (QWidget* window : QApplication::topLevelWidgets()) window->hide();
  QCoreApplication::exit(0);
}

namespace {

// A metafile's picture, played at once at the size the frame shows it, within the load's
// budget: one that would take longer or more memory than its bounds is refused here rather than
// when the frame paints it. The file's bytes, which the decoder held for the load, and the played
// records copied from them are held there until the file's bytes are let go.
platform::PictureRef MetafileOf(pictures::DecodedPicture& decoded, platform::PixelSize bound,
                                pictures::LoadBudget& budget) {
  pictures::Reservation file(budget);
  if (!file.Resize(decoded.metafile_bytes->size() + metafile::PlayedBytes(decoded.metafile))) {
    return nullptr;
  }
  auto metafile = std::make_shared<MetafilePicture>(std::move(decoded.metafile_bytes),
                                                    std::move(decoded.metafile));
  file.Clear();
  const QSize natural = metafile->PixelSize();
  const pictures::Size fitted =
      pictures::FittedSize(natural.width(), natural.height(), bound.width, bound.height);
  if (!metafile->Play(QSize(fitted.width, fitted.height).expandedTo(QSize(1, 1)), budget)) {
    return nullptr;
  }
  return metafile;
}

// A bitmap comes from the decoder no larger than the frame shows it when it fits it to its
// monitor, so that the frame holds only what it shows and paints it without scaling. A bitmap
// decoded from the file at `path` keeps no more than the frame shows of it, and is decoded from
// that file again when shown larger.
platform::PictureRef ToPicture(std::optional<pictures::DecodedPicture> decoded,
                               platform::PixelSize bound, pictures::LoadBudget& budget,
                               const Text* path = nullptr) {
  if (!decoded) return nullptr;
  if (decoded->kind == pictures::DecodedPicture::Kind::Metafile) {
    return MetafileOf(*decoded, bound, budget);
  }
  auto bitmap = std::make_shared<BitmapPicture>(
      ImageOf(std::move(decoded->raster), decoded->has_alpha, decoded->premultiplied),
      QSize(decoded->natural_width, decoded->natural_height));
  if (path != nullptr) bitmap->SetSource(*path);
  return bitmap;
}

}  // namespace

platform::PictureRef QtRuntime::LoadPicture(const Text& path, platform::PixelSize bound) {
  const pictures::Size fit{bound.width, bound.height};
  std::optional<pictures::DecodedPicture> decoded;
  // Only the first picture is decoded ahead, and its load goes on in the worker's budget. One
  // decoded for another bound (the toolkit may lay out the monitors otherwise than the worker
  // saw them) is cancelled and ended before this one is decoded.
  std::unique_ptr<PicturePrefetch> prefetch = std::move(prefetch_);
  if (prefetch && prefetch->Take(path, fit, decoded)) {
    return ToPicture(std::move(decoded), bound, prefetch->Budget(), &path);
  }
  prefetch.reset();  // with whatever it decoded for another bound, before this decode
  pictures::LoadBudget budget;
  decoded = pictures::DecodePictureFile(path, fit.width, fit.height, budget);
  return ToPicture(std::move(decoded), bound, budget, &path);
}

platform::PictureRef QtRuntime::LoadPictureData(std::string_view bytes, platform::PixelSize bound) {
  pictures::PictureSource source(bytes);
  pictures::LoadBudget budget;
  return ToPicture(pictures::DecodePicture(source, bound.width, bound.height, budget), bound,
                   budget);
}

}  // namespace tz::qt
