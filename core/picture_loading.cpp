#include "core/picture_loading.h"

#include "core/messages.h"
#include "core/module_tazel.h"
#include "core/numbers.h"
#include "dialogs/file_choosers.h"
#include "platform/files.h"
#include "platform/runtime.h"
#include "window/form_tazel.h"
#include "window/frame_geometry.h"

namespace tz {

namespace {

void SetPointer(int pointer) {
  platform::App().SetMousePointer(pointer);
  platform::DoEvents();
}

// The picture's natural size in whole pixels, as the measuring box gives it.
PixelSize MeasuredSize(forms::PictureBox& measure, const platform::PictureRef& picture) {
  measure.SetPicture(picture);
  return {PixelsTowardZero(measure.Width(), TwipsPerPixelX),
          PixelsTowardZero(measure.Height(), TwipsPerPixelY)};
}

PixelSize MonitorSize(const Form_TAZEL& frame) {
  return MonitorSizeAt(platform::PixelPoint{PixelsTowardZero(frame.Left(), TwipsPerPixelX),
                                            PixelsTowardZero(frame.Top(), TwipsPerPixelY)});
}

void FitFrameTo(Form_TAZEL& frame, PixelSize picture) {
  const auto width =
      static_cast<float>(BorderTwips + (picture.width + kFramePixels) * TwipsPerPixelX);
  const auto height =
      static_cast<float>(BorderTwips + (picture.height + kFramePixels) * TwipsPerPixelY);
  frame.Move(frame.Left(), frame.Top(), width, height);
}

}  // namespace

PixelSize MonitorSizeAt(std::optional<platform::PixelPoint> corner) {
  const platform::PixelRect monitor = platform::MonitorAt(platform::Screen().Monitors(), corner);
  return {monitor.width, monitor.height};
}

namespace {

// Shows the picture PicturePath names, once it has been chosen; `previous_path` is the one the
// frame shows.
void ShowChosenPicture(const Text& previous_path) {
  if (!platform::FileExists(PicturePath)) {
    platform::MsgBox(u"ファイルがありません。", kSystemModalError, kMessageTitle);
    return;
  }
  SetPointer(platform::vbHourglass);
  Form_TAZEL& frame = *FrameWindow;
  const PixelSize monitor = MonitorSize(frame);
  // Decoded once, for the frame's monitor: the picture and the measuring box share it.
  const platform::PictureRef picture = platform::LoadPicture(PicturePath, monitor);
  if (!picture) {
    // Nothing has changed yet; PicturePath goes back to the picture the frame shows, so that a
    // later save writes what the frame shows.
    PicturePath = previous_path;
    SetPointer(platform::vbDefault);
    platform::MsgBox(u"絵を読込めませんでした。", kSystemModalError, kMessageTitle);
    return;
  }
  frame.Img_Pic.SetPicture(picture);
  const PixelSize natural = MeasuredSize(frame.Pic_Back(Form_TAZEL::kBackMeasure), picture);
  FitFrameTo(frame, platform::FitToScreen(natural, monitor));
  frame.Pic_Back(Form_TAZEL::kBackMeasure).SetPicture(nullptr);
  SetPointer(platform::vbDefault);
}

}  // namespace

void LoadPictureFile() {
  const Text previous_path = PicturePath;
  BrowseForOpenFile(PicturePath, 0);
  if (PicturePath.empty()) return;
  ShowChosenPicture(previous_path);
}

void LoadPictureFrom(const Text& path) {
  const Text previous_path = PicturePath;
  PicturePath = path;
  ShowChosenPicture(previous_path);
}

}  // namespace tz
