// The frame data file's fields as the reader finds them in the bytes.
#include "core/frame_data_format.h"

#include <gtest/gtest.h>

#include "platform/text.h"

namespace tz::testing {
namespace {

using namespace std::literals;

struct Fields {
  std::string path, left, top, width, height, mode, colour;
};

std::optional<Fields> Read(std::string_view bytes, bool whole = true) {
  const std::optional<RawFrameData> raw = ReadRawFrameData(bytes, whole);
  if (!raw) return std::nullopt;
  auto utf8 = [](const Text& t) { return text::ToUtf8(t); };
  return Fields{utf8(raw->picture_path), utf8(raw->geometry[0]), utf8(raw->geometry[1]),
                utf8(raw->geometry[2]),  utf8(raw->geometry[3]), utf8(raw->display_mode),
                utf8(raw->colour)};
}

TEST(ReadRawFrameDataTest, FieldsOfWellFormedAndHandEditedFiles) {
  const struct {
    std::string_view bytes;
    Fields fields;
  } cases[] = {
      {"/p/a,b.jpg\r\n100,50,320,240\r\n2\r\n8388608\r\n\r\n",
       {"/p/a,b.jpg", "100", "50", "320", "240", "2", "8388608"}},
      // The first line is taken whole, blanks included; fields lose blanks on both sides.
      {"  /p/x y.bmp  \r\n 1 , 2,3 ,4\r\n 3 \r\n  255\r\n",
       {"  /p/x y.bmp  ", "1", "2", "3", "4", "3", "255"}},
      // CR and LF alone end lines too; the last field may end with the file.
      {"/p\n1,2,3,4\r2\n7", {"/p", "1", "2", "3", "4", "2", "7"}},
      // An empty line is an empty field.
      {"/p\r\n1,2,3,4\r\n\r\n9\r\n", {"/p", "1", "2", "3", "4", "", "9"}},
      // A short line 2 takes its last field from line 3; the mode and colour move up.
      {"/p\r\n1,2,3\r\n40\r\n2\r\n8388608\r\n", {"/p", "1", "2", "3", "40", "2", "8388608"}},
      // A long line 2 hands its extra fields on.
      {"/p\r\n1,2,3,4,5\r\n2\r\n8388608\r\n", {"/p", "1", "2", "3", "4", "5", "2"}},
      // A comma at the end of a line leaves an empty field before the line end.
      {"/p\r\n1,2,3,4,\r\n2\r\n", {"/p", "1", "2", "3", "4", "", "2"}},
      // Quotes are ordinary characters.
      {"\"/p\"\r\n\"1\",2,3,4\r\n2\r\n0\r\n", {"\"/p\"", "\"1\"", "2", "3", "4", "2", "0"}},
      // NUL bytes stay in the text.
      {"/p\0q\r\n1,2,3,4\r\n2\0\r\n0"sv, {"/p\0q"s, "1", "2", "3", "4", "2\0"s, "0"}},
  };
  for (const auto& c : cases) {
    const std::optional<Fields> got = Read(c.bytes);
    ASSERT_TRUE(got) << c.bytes;
    EXPECT_EQ(got->path, c.fields.path) << c.bytes;
    EXPECT_EQ(got->left + "|" + got->top + "|" + got->width + "|" + got->height + "|" + got->mode +
                  "|" + got->colour,
              c.fields.left + "|" + c.fields.top + "|" + c.fields.width + "|" + c.fields.height +
                  "|" + c.fields.mode + "|" + c.fields.colour)
        << c.bytes;
  }
}

TEST(ReadRawFrameDataTest, FileEndingBeforeAReadIsRejected) {
  for (std::string_view bytes : {"", "/p", "/p\r\n", "/p\r\n1,2,3", "/p\r\n1,2,3,", "/p\r\n1,2,3,4",
                                 "/p\r\n1,2,3,4\r\n", "/p\r\n1,2,3,4\r\n2\r\n"}) {
    EXPECT_FALSE(Read(bytes)) << bytes;
  }
  EXPECT_TRUE(Read("/p\r\n1,2,3,4\r\n2\r\n ")) << "blanks alone are an empty last field";
}

// Given only the start of a longer file, a read that runs into the cut fails; reads that end
// before it stand.
TEST(ReadRawFrameDataTest, StartOfALongerFile) {
  EXPECT_FALSE(Read("/p\r\n1,2,3,4\r\n2\r\n8388608", false));
  EXPECT_FALSE(Read("/very/long/first/line", false));
  const std::optional<Fields> got = Read("/p\r\n1,2,3,4\r\n2\r\n8388608\r\n", false);
  ASSERT_TRUE(got);
  EXPECT_EQ(got->colour, "8388608");
}

}  // namespace
}  // namespace tz::testing
