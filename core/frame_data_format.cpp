/*
 * Converts a frame to file bytes and back. Writing joins the lines as Text and encodes them once
 * at the end; reading splits the bytes first and decodes each piece. One FieldReader carries its
 * position through all the reads, so their order must match the order of the lines written.
 */
#include "core/frame_data_format.h"

#include "core/field_reader.h"

namespace tz {

namespace {

const Text kLineEnd = u"\r\n";
const Text kRule(22, u'＊');
const Text kDoNotEdit = u"　このファイルを直接変更しないでください。";
const Text kMayBreak = u"　正常に動かなくなる場合があります。";

Text Number(std::int32_t value) {
  return text::FromUtf8(std::to_string(value));
}

// Reads one field unless the file has already ended.
bool ReadFieldInto(FieldReader& reader, Text& field) {
  if (reader.AtEnd()) return false;
  const std::optional<std::string> bytes = reader.ReadField();
  if (!bytes) return false;
  field = text::FromFileText(*bytes);
  return true;
}

}  // namespace

std::string FrameDataBytes(const FrameRecord& record) {
  const Text lines[] = {
      record.picture_path,
      Number(record.left) + u',' + Number(record.top) + u',' + Number(record.width) + u',' +
          Number(record.height),
      record.display_mode,
      Number(record.colour),
      Text(),
      Text(),
      Text(),
      kRule,
      Text(),
      kDoNotEdit,
      kMayBreak,
      Text(),
      kRule,
  };
  Text content;
  for (const Text& line : lines) content += line + kLineEnd;
  return text::ToFileText(content);
}

std::optional<RawFrameData> ReadRawFrameData(std::string_view bytes, bool whole) {
  FieldReader reader(bytes, whole);
  RawFrameData raw;
  if (reader.AtEnd()) return std::nullopt;
  // Read as a line because a path may hold commas; "a,b.bmp" read as a field would stop at "a".
  const std::optional<std::string> first_line = reader.ReadLine();
  if (!first_line) return std::nullopt;
  raw.picture_path = text::FromFileText(*first_line);
  for (Text& field : raw.geometry) {
    if (!ReadFieldInto(reader, field)) return std::nullopt;
  }
  if (!ReadFieldInto(reader, raw.display_mode) || !ReadFieldInto(reader, raw.colour))
    return std::nullopt;
  return raw;
}

}  // namespace tz
