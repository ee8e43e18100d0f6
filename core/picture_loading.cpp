#include "core/picture_loading.h"

#include <utility>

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

// Shows the picture file `chosen`; `previous_path` names the one the frame shows. While the
// picture loads, events go through (the hourglass), and a save made then must write what the
// frame shows: PicturePath names the new picture only once it is shown at its size.
// Both by value: either may be PicturePath itself, which this changes.
void ShowChosenPicture(Text chosen, Text previous_path) {
  if (!platform::FileExists(chosen)) {
    PicturePath = std::move(chosen);
    platform::MsgBox(u"ファイルがありません。", kSystemModalError, kMessageTitle);
    return;
  }
  PicturePath = previous_path;
  SetPointer(platform::vbHourglass);
  Form_TAZEL& frame = *FrameWindow;
  const PixelSize monitor = MonitorSize(frame);
  // Decoded once, for the frame's monitor: the picture and the measuring box share it.
  const platform::PictureRef picture = platform::LoadPicture(chosen, monitor);
  if (!picture) {
    SetPointer(platform::vbDefault);
    platform::MsgBox(u"絵を読込めませんでした。", kSystemModalError, kMessageTitle);
    return;
  }
  frame.Img_Pic.SetPicture(picture);
  const PixelSize natural = MeasuredSize(frame.Pic_Back(Form_TAZEL::kBackMeasure), picture);
  FitFrameTo(frame, platform::FitToScreen(natural, monitor));
  frame.Pic_Back(Form_TAZEL::kBackMeasure).SetPicture(nullptr);
  PicturePath = std::move(chosen);
  SetPointer(platform::vbDefault);
}

}  // namespace

void LoadPictureFile() {
  const Text previous_path = PicturePath;
  BrowseForOpenFile(PicturePath, 0);
  if (PicturePath.empty()) return;
  ShowChosenPicture(PicturePath, previous_path);
}

void LoadPictureFrom(const Text& path) {
  ShowChosenPicture(path, PicturePath);
}

}  // namespace tz
