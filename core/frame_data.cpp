#include "core/frame_data.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/data_file_numbering.h"
#include "core/frame_data_format.h"
#include "core/messages.h"
#include "core/module_tazel.h"
#include "core/numbers.h"
#include "core/numeric_text.h"
#include "dialogs/file_choosers.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/runtime.h"
#include "window/display_mode.h"
#include "window/form_tazel.h"

namespace tz {

namespace {

constexpr int kError = platform::vbCritical;  // 16
const Text kInvalid = u"データファイルが不正です。";

// A well-formed file is a path and a few numbers; more than this is never needed to read one,
// and reading stops here however long a line or a file is.
constexpr std::size_t kReadLimit = 64 * 1024;
constexpr std::int32_t kLargestColour = 0xFFFFFF;
// A picture area wider or taller than this many screens is no frame a user made: it could only
// be shown at the cost of gigabytes, so the file counts as invalid, as a negative size does.
// Twice covers a picture fitted to the screen and then enlarged by hand.
constexpr std::int64_t kLargestFrameScreens = 2;

void Message(const Text& prompt, int style) {
  platform::MsgBox(prompt, style, kMessageTitle);
}

bool Invalid(int style) {
  Message(kInvalid, style);
  return false;
}

// The window's place and outer size in twips, as a frame data file's line 2 gives them.
struct WindowTwips {
  double left, top, width, height;
};

// A numeric field as a whole number (halves to even); empty when it is not numeric or does not
// fit into 32 bits.
std::optional<std::int32_t> WholeNumber(const Text& field) {
  const std::optional<double> value = NumericValue(field);
  return value ? RoundedLong(*value) : std::nullopt;
}

// Twips as they are (7.5 per pixel at 192 dpi gives halves); empty beyond 32 bits.
std::optional<double> Fit32(double value) {
  if (value < std::numeric_limits<std::int32_t>::min() ||
      value > std::numeric_limits<std::int32_t>::max())
    return std::nullopt;
  return value;
}

// The outer size in twips of a picture area of `pixels`; empty for a negative size, one beyond
// kLargestFrameScreens screens of `screen_pixels`, or one whose twips do not fit into 32 bits.
std::optional<double> OuterTwips(std::int32_t pixels, double twips_per_pixel,
                                 std::int32_t screen_pixels) {
  if (pixels < 0 || pixels > kLargestFrameScreens * std::max(screen_pixels, 1)) return std::nullopt;
  return Fit32(BorderTwips + (static_cast<double>(pixels) + kFramePixels) * twips_per_pixel);
}

// The widest and the tallest of the monitors, the primary's size at least.
platform::PixelRect LargestMonitor() {
  platform::PixelRect largest{0, 0, ScreenPixelsX, ScreenPixelsY};
  for (const platform::PixelRect& monitor : platform::Screen().Monitors()) {
    largest.width = std::max(largest.width, monitor.width);
    largest.height = std::max(largest.height, monitor.height);
  }
  return largest;
}

// The geometry of line 2 in twips, or empty when a field is not numeric or out of range. The
// pixels read are kept for the off-screen rule.
std::optional<WindowTwips> GeometryTwips(const std::array<Text, 4>& fields,
                                         std::array<std::int32_t, 4>& pixels) {
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const std::optional<std::int32_t> number = WholeNumber(fields[i]);
    if (!number) return std::nullopt;
    pixels[i] = *number;
  }
  // The largest monitor's size: a picture is fitted to the monitor that its frame stands on.
  const platform::PixelRect largest = LargestMonitor();
  const auto left = Fit32(static_cast<double>(pixels[0]) * TwipsPerPixelX);
  const auto top = Fit32(static_cast<double>(pixels[1]) * TwipsPerPixelY);
  const auto width = OuterTwips(pixels[2], TwipsPerPixelX, largest.width);
  const auto height = OuterTwips(pixels[3], TwipsPerPixelY, largest.height);
  if (!left || !top || !width || !height) return std::nullopt;
  return WindowTwips{*left, *top, *width, *height};
}

std::optional<std::int32_t> Colour(const Text& field) {
  const std::optional<std::int32_t> colour = WholeNumber(field);
  if (!colour || *colour < 0 || *colour > kLargestColour) return std::nullopt;
  return colour;
}

// A frame that lies on no monitor of the desktop would be lost: it goes to the primary
// monitor's top-left corner, keeping its size. One that shows on any monitor, even in part,
// stays where the file puts it.
void BringBackWhenLost(Form_TAZEL& frame, const std::array<std::int32_t, 4>& pixels) {
  const std::int32_t border = PixelsTowardZero(BorderTwips, TwipsPerPixelX);
  const platform::PixelRect window{pixels[0], pixels[1], pixels[2] + kFramePixels + border,
                                   pixels[3] + kFramePixels + border};
  const std::vector<platform::PixelRect> monitors = platform::Screen().Monitors();
  if (platform::OnAnyMonitor(monitors, window)) return;
  const platform::PixelRect& primary = monitors.front();
  frame.Move(static_cast<float>(primary.left * static_cast<double>(TwipsPerPixelX)),
             static_cast<float>(primary.top * static_cast<double>(TwipsPerPixelY)));
}

// Applies the file's stages in order (picture, geometry, colour, display mode) and stops at the
// first check that fails; what was applied before it stays.
bool ApplyFrameData(const RawFrameData& raw) {
  Form_TAZEL& frame = *FrameWindow;
  PicturePath = raw.picture_path;
  if (!platform::FileExists(PicturePath)) return Invalid(kSystemModalError);
  const platform::PictureRef picture = platform::LoadPicture(PicturePath);
  if (!picture) return Invalid(kSystemModalError);
  frame.Img_Pic.SetPicture(picture);

  std::array<std::int32_t, 4> pixels{};
  const std::optional<WindowTwips> window = GeometryTwips(raw.geometry, pixels);
  if (!window) return Invalid(kError);
  frame.Move(static_cast<float>(window->left), static_cast<float>(window->top),
             static_cast<float>(window->width), static_cast<float>(window->height));
  BringBackWhenLost(frame, pixels);

  const std::optional<std::int32_t> colour = Colour(raw.colour);
  if (!colour) return Invalid(kError);
  frame.Pic_Back(0).SetBackColor(*colour);

  for (std::int16_t mode = 1; mode <= 3; ++mode) {
    if (raw.display_mode == text::FromUtf8(std::to_string(mode))) {
      SetDisplayMode(mode);
      return true;
    }
  }
  return Invalid(kError);
}

// The digit of the display item that has the check mark; empty when none has.
Text CheckedDisplayMode(Form_TAZEL& frame) {
  for (int item = 1; item <= 3; ++item) {
    if (frame.SPop_2(item).Checked()) return text::FromUtf8(std::to_string(item));
  }
  return Text();
}

// The frame as it is now: its edges in whole pixels (toward zero), the picture area's size
// from the outer size (floored) less the 24-pixel frame allowance.
FrameRecord CurrentFrame() {
  Form_TAZEL& frame = *FrameWindow;
  FrameRecord record;
  record.picture_path = PicturePath;
  record.left = PixelsTowardZero(frame.Left(), TwipsPerPixelX);
  record.top = PixelsTowardZero(frame.Top(), TwipsPerPixelY);
  record.width = PixelsFloored(static_cast<double>(frame.Width()) - BorderTwips, TwipsPerPixelX) -
                 kFramePixels;
  record.height = PixelsFloored(static_cast<double>(frame.Height()) - BorderTwips, TwipsPerPixelY) -
                  kFramePixels;
  record.display_mode = CheckedDisplayMode(frame);
  record.colour = frame.Pic_Back(0).BackColor();
  return record;
}

// A proposal that was free when it was made and exists once the user accepts it was saved
// meanwhile by another frame, which was offered the same number: replacing it asks first. A
// name the user typed or chose is written without a question.
bool ProposalMayBeReplaced(const Text& proposal) {
  if (DataFilePath != proposal || !platform::FileExists(DataFilePath)) return true;
  return platform::MsgBox(DataFileName + u"は既にあります。\r\n置き換えますか？",
                          kSystemModalQuestion, kMessageTitle) == platform::vbYes;
}

}  // namespace

void SaveFrameData() {
  if (PicturePath.empty()) {
    Message(u"絵が読込まれていません。", kSystemModalError);
    return;
  }
  if (platform::MsgBox(u"現在の状態を保存します。\r\nよろしいですか？", kSystemModalQuestion,
                       kMessageTitle) != platform::vbYes)
    return;
  DataFileName = ProposeDataFileName(AppDir);
  DataFilePath = platform::JoinPath(AppDir, DataFileName);
  const Text proposal = DataFilePath;
  const bool proposal_was_free = !platform::FileExists(proposal);
  BrowseForSaveFile();
  if (DataFilePath.empty()) return;
  if (proposal_was_free && !ProposalMayBeReplaced(proposal)) return;
  // Written whole beside the old file and renamed over it: a failed write leaves the old file.
  // A picture path that the code page cannot hold is not written, since it would name another
  // file when read back.
  if (!text::CodePageHolds(PicturePath) ||
      !platform::ReplaceFile(DataFilePath, FrameDataBytes(CurrentFrame())))
    Message(u"データの保存に失敗しました。", kSystemModalError);
}

bool LoadFrameData(std::int16_t ask) {
  if (ask == 1) {
    BrowseForOpenFile(DataFilePath, 1);
    if (DataFilePath.empty()) return true;
  }
  if (!platform::FileExists(DataFilePath)) {
    Message(u"ファイルがありません。", kSystemModalError);
    return false;
  }
  const std::optional<RawFrameData> raw = ReadFrameDataFile(DataFilePath);
  if (!raw) return Invalid(kSystemModalError);
  return ApplyFrameData(*raw);
}

std::optional<RawFrameData> ReadFrameDataFile(const Text& path) {
  // One byte beyond the limit tells whether the file goes on past what is read.
  const std::optional<std::string> bytes = platform::ReadFileHead(path, kReadLimit + 1);
  if (!bytes) return std::nullopt;
  const bool whole = bytes->size() <= kReadLimit;
  return ReadRawFrameData(std::string_view(*bytes).substr(0, kReadLimit), whole);
}

}  // namespace tz
