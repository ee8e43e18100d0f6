// Fuzz targets of the frame data file: the reader of its fields and numbers, and the whole
// LoadFrameData command on the fake backend.
#include <filesystem>
#include <fstream>

#include "core/frame_data.h"
#include "core/frame_data_format.h"
#include "core/module_tazel.h"
#include "core/numbers.h"
#include "core/numeric_text.h"
#include "platform/fake/fake_backend.h"
#include "platform/text.h"
#include "tests/fuzz/targets/fuzz_targets.h"
#include "tests/support/temp_folder.h"
#include "window/form_tazel.h"

namespace tz::fuzz {

namespace {

// A whole number as the file holds one; empty for text that is not numeric or too large.
std::optional<std::int32_t> Whole(const Text& field) {
  const std::optional<double> value = NumericValue(field);
  return value ? RoundedLong(*value) : std::nullopt;
}

// Runs every number reader over a field; Val must take any text.
void ReadNumbers(const Text& field) {
  Whole(field);
  CLng(Val(field));
}

bool SameFields(const RawFrameData& a, const RawFrameData& b) {
  return a.picture_path == b.picture_path && a.geometry == b.geometry &&
         a.display_mode == b.display_mode && a.colour == b.colour;
}

// What was read, written again, must read back the same: the writer and the reader agree on
// every record a file can hold.
std::string CheckRoundTrip(const RawFrameData& raw) {
  FrameRecord record{.picture_path = raw.picture_path, .display_mode = raw.display_mode};
  std::int32_t* numbers[] = {&record.left, &record.top, &record.width, &record.height};
  for (std::size_t i = 0; i < 4; ++i) {
    const std::optional<std::int32_t> number = Whole(raw.geometry[i]);
    if (!number) return {};
    *numbers[i] = *number;
  }
  const std::optional<std::int32_t> colour = Whole(raw.colour);
  if (!colour) return {};
  record.colour = *colour;

  const std::optional<RawFrameData> again = ReadRawFrameData(FrameDataBytes(record), true);
  if (!again) return "a written record does not read back";
  if (again->picture_path != record.picture_path || again->display_mode != record.display_mode)
    return "a written record reads back with other texts";
  for (std::size_t i = 0; i < 4; ++i) {
    if (Whole(again->geometry[i]) != *numbers[i])
      return "a written record reads back with other numbers";
  }
  if (Whole(again->colour) != record.colour) return "a written colour reads back otherwise";
  return {};
}

class FrameDataReader : public Target {
 public:
  std::string Run(std::string_view input) override {
    return InEachCodePage([&](bool utf8) { return RunInCodePage(input, utf8); });
  }

 private:
  static std::string RunInCodePage(std::string_view input, bool utf8) {
    const std::optional<RawFrameData> whole = ReadRawFrameData(input, true);
    const std::optional<RawFrameData> head = ReadRawFrameData(input, false);
    // Reading only the start of a file may fail where the whole file reads, never differ.
    if (head && (!whole || !SameFields(*head, *whole)))
      return "the start of a file reads otherwise than the whole";
    if (!whole) return {};
    for (const Text& field : whole->geometry) ReadNumbers(field);
    ReadNumbers(whole->display_mode);
    ReadNumbers(whole->colour);
    // Only UTF-8 holds every character that a read gives (U+FFFD for a byte it cannot read).
    return utf8 ? CheckRoundTrip(*whole) : std::string();
  }
};

void Put(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// A .bmp file of one bit a pixel, all black.
std::string BlankBitmap(int width, int height) {
  const std::uint32_t stride = (static_cast<std::uint32_t>(width) + 31) / 32 * 4;
  const std::uint32_t bits = stride * static_cast<std::uint32_t>(height);
  std::string out = "BM";
  Put(out, 62 + bits, 4);
  Put(out, 0, 4);
  Put(out, 62, 4);  // the bits follow the two headers and the two colours
  for (const auto& [value, bytes] : {std::pair{40u, 4},
                                     {static_cast<std::uint32_t>(width), 4},
                                     {static_cast<std::uint32_t>(height), 4},
                                     {1u, 2},
                                     {1u, 2},
                                     {0u, 4},
                                     {bits, 4},
                                     {0u, 4},
                                     {0u, 4},
                                     {2u, 4},
                                     {0u, 4}}) {
    Put(out, value, bytes);
  }
  Put(out, 0, 4);
  Put(out, 0xFFFFFF, 4);
  return out + std::string(bits, '\0');
}

// The messages LoadFrameData may end in.
bool IsOwnMessage(const fake::MessageBoxCall& call) {
  const bool known =
      call.prompt == u"データファイルが不正です。" || call.prompt == u"ファイルがありません。";
  return known && call.title == u"The Tazel" && (call.style == 4112 || call.style == 16);
}

// LoadFrameData on a started program; its folder, also the current folder, holds the picture
// "p.bmp" (40 × 30 pixels) that the seeds name, so that inputs reach the later stages. Since it
// changes the current folder, the corpus folders must be given with absolute paths.
class FrameDataCommand : public Target {
 public:
  FrameDataCommand() {
    folder_ = testing::MakeTempFolder("tazel-fuzz");
    saved_folder_ = std::filesystem::current_path();
    std::filesystem::current_path(folder_);
    std::ofstream(folder_ / "p.bmp", std::ios::binary) << BlankBitmap(40, 30);
    fake_.app_path = text::FromUtf8(folder_.string());
    Main();
  }
  ~FrameDataCommand() override {
    FrameWindow.reset();
    std::filesystem::current_path(saved_folder_);
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  std::string Run(std::string_view input) override {
    const std::filesystem::path file = folder_ / "fuzz.tzd";
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(input.data(), static_cast<std::streamsize>(input.size()));
    fake_.message_boxes.clear();
    fake_.calls.clear();
    fake_.mouse_pointers.clear();
    DataFilePath = text::FromUtf8(file.string());
    const bool restored = LoadFrameData(0);
    if (restored != fake_.message_boxes.empty())
      return "the result does not match the messages shown";
    if (fake_.message_boxes.size() > 1) return "more than one message for one file";
    if (!restored && !IsOwnMessage(fake_.message_boxes.front()))
      return "a message that is not the reader's own";
    if (!FrameWindow->Visible() && restored) return "a restored frame is not shown";
    return {};
  }

 private:
  fake::FakeBackend fake_;
  std::filesystem::path folder_;
  std::filesystem::path saved_folder_;
};

}  // namespace

std::unique_ptr<Target> MakeFrameDataReader() {
  return std::make_unique<FrameDataReader>();
}
std::unique_ptr<Target> MakeFrameDataCommand() {
  return std::make_unique<FrameDataCommand>();
}

}  // namespace tz::fuzz
