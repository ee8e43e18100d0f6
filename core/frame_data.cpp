#include "core/frame_data.h"

#include "core/data_folder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "core/data_file_numbering.h"
#include "core/data_folder.h"
#include "core/frame_data_format.h"
#include "core/frame_placement.h"
#include "core/messages.h"
#include "core/module_tazel.h"
#include "core/numbers.h"
#include "core/numeric_text.h"
#include "core/picture_loading.h"
#include "dialogs/file_choosers.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/runtime.h"
#include "window/display_mode.h"
#include "window/form_tazel.h"
#include "window/frame_geometry.h"

namespace tz {

namespace {

constexpr int kError = platform::vbCritical;  // 16
const Text kInvalid = u"データファイルが不正です。";

// A well-formed file is a path and a few numbers; more than this is never needed to read one,
// and reading stops here however long a line or a file is.
constexpr std::size_t kReadLimit = 64 * 1024;
constexpr std::int32_t kLargestColour = 0xFFFFFF;
// A picture area that no window system makes: X11 and Win32 both stop short of 32768 pixels.
constexpr std::int32_t kLargestPicturePixels = 32767;
// The smallest picture area: the smallest client area the frame's border drags to, less the
// frame allowance. Negative, as the smallest frame saves it.
constexpr std::int32_t kSmallestPicturePixels = kSmallestClientPixels - kFramePixels;
// A window takes 4 bytes a pixel. One that would take more than one picture may (256 MB) is
// shrunk to its monitor rather than made.
constexpr std::int64_t kLargestWindowBytes = std::int64_t{256} << 20;

void Message(const Text& prompt, int style) {
  platform::MsgBox(prompt, style, kMessageTitle);
}

bool Invalid(int style) {
  Message(kInvalid, style);
  return false;
}

void SaveFailed() {
  Message(u"データの保存に失敗しました。", kSystemModalError);
}

// A character named for the user: itself with its code point, or the byte that a file name
// holds outside UTF-8 (kept as U+DC80 and up), which no code page shows.
Text CharacterName(const Text& character) {
  std::array<char, 16> code{};
  const char32_t first = character.front();
  if (character.size() == 1 && first >= 0xDC80 && first <= 0xDCFF) {
    std::snprintf(code.data(), code.size(), "0x%02X", static_cast<unsigned>(first - 0xDC00));
    return u"バイト" + text::FromUtf8(code.data());
  }
  const char32_t point =
      character.size() == 2 ? 0x10000 + ((first - 0xD800) << 10) + (character[1] - 0xDC00u) : first;
  std::snprintf(code.data(), code.size(), "(U+%04X)", static_cast<unsigned>(point));
  return u"「" + character + u"」" + text::FromUtf8(code.data());
}

// A numeric field as a whole number (halves to even); empty when it is not numeric or does not
// fit into 32 bits.
std::optional<std::int32_t> WholeNumber(const Text& field) {
  const std::optional<double> value = NumericValue(field);
  return value ? RoundedLong(*value) : std::nullopt;
}

// A picture area's side: a negative one (older files saved the smallest frame below its
// smallest size) is the smallest frame; empty beyond what a window system makes.
std::optional<std::int32_t> PictureSide(std::int32_t pixels) {
  if (pixels > kLargestPicturePixels) return std::nullopt;
  return std::max(pixels, kSmallestPicturePixels);
}

std::int32_t BorderPixels() {
  return PixelsTowardZero(BorderTwips, TwipsPerPixelX);
}

// The window on the desktop, in pixels.
platform::PixelRect WindowPixels(const FrameGeometry& frame) {
  return {frame.left, frame.top, frame.width + kFramePixels + BorderPixels(),
          frame.height + kFramePixels + BorderPixels()};
}

platform::PixelPoint CornerOf(const FrameGeometry& frame) {
  return {frame.left, frame.top};
}

// A window too large to be held in memory is shrunk in proportion to the monitor that holds
// its top-left corner (the primary when none does), as a picture chosen there would be.
void FitWhenTooLarge(FrameGeometry& frame) {
  const platform::PixelRect window = WindowPixels(frame);
  if (std::int64_t{window.width} * window.height * 4 <= kLargestWindowBytes) return;
  const PixelSize fitted =
      platform::FitToScreen({frame.width, frame.height}, MonitorSizeAt(CornerOf(frame)));
  frame.width = fitted.width;
  frame.height = fitted.height;
}

// The window's place and outer size in twips; empty when its place does not fit into 32 bits.
struct WindowTwips {
  double left, top, width, height;
};

// Twips as they are (7.5 per pixel at 192 dpi gives halves); empty beyond 32 bits.
std::optional<double> Fit32(double value) {
  if (value < std::numeric_limits<std::int32_t>::min() ||
      value > std::numeric_limits<std::int32_t>::max())
    return std::nullopt;
  return value;
}

std::optional<WindowTwips> TwipsOf(const FrameGeometry& frame) {
  const auto left = Fit32(static_cast<double>(frame.left) * TwipsPerPixelX);
  const auto top = Fit32(static_cast<double>(frame.top) * TwipsPerPixelY);
  if (!left || !top) return std::nullopt;
  return WindowTwips{
      *left, *top, BorderTwips + (static_cast<double>(frame.width) + kFramePixels) * TwipsPerPixelX,
      BorderTwips + (static_cast<double>(frame.height) + kFramePixels) * TwipsPerPixelY};
}

std::optional<std::int32_t> Colour(const Text& field) {
  const std::optional<std::int32_t> colour = WholeNumber(field);
  if (!colour || *colour < 0 || *colour > kLargestColour) return std::nullopt;
  return colour;
}

// Applies the file's stages in order (picture, geometry, colour, display mode) and stops at the
// first check that fails; what was applied before it stays.
bool ApplyFrameData(const RawFrameData& raw) {
  Form_TAZEL& frame = *FrameWindow;
  PicturePath = raw.picture_path;
  if (!platform::FileExists(PicturePath)) return Invalid(kSystemModalError);
  // The geometry is read first, for the picture to be loaded for the monitor the frame will
  // stand on; a geometry that fails is reported at its own stage, after the picture's.
  std::optional<FrameGeometry> geometry = ReadGeometry(raw.geometry);
  const platform::PictureRef picture = platform::LoadPicture(
      PicturePath, MonitorSizeAt(geometry ? std::optional(CornerOf(*geometry)) : std::nullopt));
  if (!picture) return Invalid(kSystemModalError);
  frame.Img_Pic.SetPicture(picture);

  if (geometry) FitWhenTooLarge(*geometry);
  const std::optional<WindowTwips> window = geometry ? TwipsOf(*geometry) : std::nullopt;
  if (!window) return Invalid(kError);
  frame.Move(static_cast<float>(window->left), static_cast<float>(window->top),
             static_cast<float>(window->width), static_cast<float>(window->height));
  BringBackWhenLost(frame, WindowPixels(*geometry));

  const std::optional<std::int32_t> colour = Colour(raw.colour);
  if (!colour) return Invalid(kError);
  frame.Pic_Back(Form_TAZEL::kBackFrame).SetBackColor(*colour);

  for (std::int16_t mode = kModeInFront; mode <= kModeBehind; ++mode) {
    if (raw.display_mode == text::FromUtf8(std::to_string(mode))) {
      SetDisplayMode(mode);
      return true;
    }
  }
  return Invalid(kError);
}

// The digit of the display item that has the check mark; empty when none has.
Text CheckedDisplayMode(Form_TAZEL& frame) {
  for (int item = kModeInFront; item <= kModeBehind; ++item) {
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
  record.colour = frame.Pic_Back(Form_TAZEL::kBackFrame).BackColor();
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

std::optional<FrameGeometry> ReadGeometry(const std::array<Text, 4>& fields) {
  std::array<std::int32_t, 4> pixels{};
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const std::optional<std::int32_t> number = WholeNumber(fields[i]);
    if (!number) return std::nullopt;
    pixels[i] = *number;
  }
  const std::optional<std::int32_t> width = PictureSide(pixels[2]);
  const std::optional<std::int32_t> height = PictureSide(pixels[3]);
  if (!width || !height) return std::nullopt;
  return FrameGeometry{pixels[0], pixels[1], *width, *height};
}

void SaveFrameData() {
  if (PicturePath.empty()) {
    Message(u"絵が読込まれていません。", kSystemModalError);
    return;
  }
  // A picture path that the code page cannot hold would name another file when read back: the
  // save is refused before anything is asked, and the character named.
  const Text not_held = text::FirstCharacterNotHeld(PicturePath);
  if (!not_held.empty()) {
    Message(u"データを保存できません。\r\n絵のパスの文字" + CharacterName(not_held) +
                u"は、この環境の文字コードで書けません。",
            kSystemModalError);
    return;
  }
  if (platform::MsgBox(u"現在の状態を保存します。\r\nよろしいですか？", kSystemModalQuestion,
                       kMessageTitle) != platform::vbYes)
    return;
  MakeDataFolder();  // on the first save, for the dialog to open there; a failure shows on writing
  DataFileName = ProposeDataFileName(DataDir);
  DataFilePath = platform::JoinPath(DataDir, DataFileName);
  const Text proposal = DataFilePath;
  const bool proposal_was_free = !platform::FileExists(proposal);
  BrowseForSaveFile();
  if (DataFilePath.empty()) {
    // Only a cancel is silent: a dialog that could not hand back the chosen path (one too long
    // for its buffer, in a deep folder) failed to save.
    if (platform::CommDlgExtendedError() != 0) SaveFailed();
    return;
  }
  if (proposal_was_free && !ProposalMayBeReplaced(proposal)) return;
  // Written whole beside the old file and renamed over it: a failed write leaves the old file.
  if (!platform::ReplaceFile(DataFilePath, FrameDataBytes(CurrentFrame()))) SaveFailed();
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
