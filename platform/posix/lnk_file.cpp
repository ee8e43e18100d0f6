#include "platform/posix/lnk_file.h"

#include <array>

namespace tz::platform::lnk {

namespace {

// {00021401-0000-0000-C000-000000000046} as it lies in the file.
constexpr std::array<unsigned char, 16> kShellLinkClsid = {
    0x01, 0x14, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};

// Seven 32-bit fields, 28 bytes. ReadLinkInfo accepts a longer header but no shorter one.
constexpr std::uint32_t kLinkInfoHeaderSize = 0x1C;
constexpr std::uint32_t VolumeIDAndLocalBasePath = 0x1;
// Four 32-bit fields; the label follows them, so this is its offset too.
constexpr std::uint32_t kVolumeIdHeaderSize = 0x10;
constexpr std::uint32_t DRIVE_FIXED = 3;

void Put16(std::string& out, std::uint16_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>(value >> 8);
}
// Shifting makes the order low byte first whatever the machine's own order: 0x1234 becomes 34 12
// 00 00.
void Put32(std::string& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((value >> shift) & 0xFF);
}
void Put64(std::string& out, std::uint64_t value) {
  Put32(out, static_cast<std::uint32_t>(value));
  Put32(out, static_cast<std::uint32_t>(value >> 32));
}

// VolumeID of a fixed drive without label, then the target's path and an empty suffix.
std::string LinkInfo(const Text& target) {
  const std::string base_path = text::ToFileText(target);
  const std::uint32_t volume_size = kVolumeIdHeaderSize + 1;
  const std::uint32_t base_offset = kLinkInfoHeaderSize + volume_size;
  const std::uint32_t suffix_offset =
      base_offset + static_cast<std::uint32_t>(base_path.size()) + 1;
  const std::uint32_t size = suffix_offset + 1;
  std::string out;
  Put32(out, size);
  Put32(out, kLinkInfoHeaderSize);
  Put32(out, VolumeIDAndLocalBasePath);
  Put32(out, kLinkInfoHeaderSize);  // VolumeIDOffset
  Put32(out, base_offset);
  Put32(out, 0);  // CommonNetworkRelativeLinkOffset
  Put32(out, suffix_offset);
  Put32(out, volume_size);
  Put32(out, DRIVE_FIXED);
  Put32(out, 0);                    // DriveSerialNumber
  Put32(out, kVolumeIdHeaderSize);  // VolumeLabelOffset: the empty label after the header
  out += '\0';
  out += base_path;
  out += '\0';
  out += '\0';  // CommonPathSuffix
  return out;
}

void PutString(std::string& out, const Text& value) {
  // The count is in UTF-16 units, not bytes, and no NUL follows: "ab" becomes 02 00 61 00 62 00.
  Put16(out, static_cast<std::uint16_t>(value.size()));
  for (char16_t unit : value) Put16(out, unit);
}

std::uint32_t FlagsOf(const LinkFields& fields) {
  // IsUnicode is set even for a link without strings, matching the 16-bit units PutString writes.
  // An empty field gets no flag and no bytes, and so reads back as empty.
  std::uint32_t flags = IsUnicode;
  if (!fields.target.empty()) flags |= HasLinkInfo;
  if (!fields.description.empty()) flags |= HasName;
  if (!fields.working_dir.empty()) flags |= HasWorkingDir;
  if (!fields.arguments.empty()) flags |= HasArguments;
  if (!fields.icon_location.empty()) flags |= HasIconLocation;
  return flags;
}

// Reads little-endian values and strings with every bound checked.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}
  bool ok() const { return ok_; }
  std::size_t pos() const { return pos_; }
  void Seek(std::size_t pos) {
    if (pos > bytes_.size())
      ok_ = false;
    else
      pos_ = pos;
  }
  std::uint64_t Uint(int size) {
    if (!ok_ || bytes_.size() - pos_ < static_cast<std::size_t>(size)) {
      ok_ = false;
      return 0;
    }
    std::uint64_t value = 0;
    for (int i = 0; i < size; ++i)
      value |= std::uint64_t{static_cast<unsigned char>(bytes_[pos_ + i])} << (8 * i);
    pos_ += static_cast<std::size_t>(size);
    return value;
  }
  std::uint16_t U16() { return static_cast<std::uint16_t>(Uint(2)); }
  std::uint32_t U32() { return static_cast<std::uint32_t>(Uint(4)); }
  // A NUL-terminated byte string at `pos`, inside `[pos, end)`.
  std::string CString(std::size_t pos, std::size_t end) {
    if (!ok_ || pos >= end || end > bytes_.size()) {
      ok_ = false;
      return {};
    }
    const std::size_t nul = bytes_.find('\0', pos);
    if (nul == std::string_view::npos || nul >= end) {
      ok_ = false;
      return {};
    }
    return std::string(bytes_.substr(pos, nul - pos));
  }
  // A counted string of the string data.
  Text CountedString(bool unicode) {
    const std::size_t count = U16();
    Text value;
    if (unicode) {
      for (std::size_t i = 0; i < count && ok_; ++i) value += static_cast<char16_t>(U16());
    } else {
      std::string bytes;
      for (std::size_t i = 0; i < count && ok_; ++i) bytes += static_cast<char>(Uint(1));
      value = text::FromFileText(bytes);
    }
    return value;
  }

 private:
  std::string_view bytes_;
  std::size_t pos_ = 0;
  bool ok_ = true;
};

bool ReadLinkInfo(Reader& in, LinkFields& fields) {
  const std::size_t start = in.pos();
  const std::uint32_t size = in.U32();
  const std::uint32_t header_size = in.U32();
  const std::uint32_t flags = in.U32();
  in.U32();  // VolumeIDOffset
  const std::uint32_t base_offset = in.U32();
  in.U32();  // CommonNetworkRelativeLinkOffset
  const std::uint32_t suffix_offset = in.U32();
  if (!in.ok() || size < header_size || header_size < kLinkInfoHeaderSize) return false;
  const std::size_t end = start + size;
  if (flags & VolumeIDAndLocalBasePath) {
    std::string path = in.CString(start + base_offset, end);
    if (suffix_offset != 0) path += in.CString(start + suffix_offset, end);
    fields.target = text::FromFileText(path);
  }
  in.Seek(end);
  return in.ok();
}

}  // namespace

std::string Write(const LinkFields& fields) {
  const std::uint32_t flags = FlagsOf(fields);
  std::string out;
  Put32(out, kHeaderSize);
  out.append(reinterpret_cast<const char*>(kShellLinkClsid.data()), kShellLinkClsid.size());
  Put32(out, flags);
  Put32(out, fields.file_attributes);
  Put64(out, fields.creation_time);
  Put64(out, fields.access_time);
  Put64(out, fields.write_time);
  Put32(out, fields.file_size);
  Put32(out, static_cast<std::uint32_t>(fields.icon_index));
  Put32(out, fields.show_command);
  Put16(out, 0);  // HotKey
  Put16(out, 0);  // Reserved1
  Put32(out, 0);  // Reserved2
  Put32(out, 0);  // Reserved3
  // Testing the flags rather than the fields keeps the body in step with what the header has
  // announced.
  if (flags & HasLinkInfo) out += LinkInfo(fields.target);
  if (flags & HasName) PutString(out, fields.description);
  if (flags & HasWorkingDir) PutString(out, fields.working_dir);
  if (flags & HasArguments) PutString(out, fields.arguments);
  if (flags & HasIconLocation) PutString(out, fields.icon_location);
  Put32(out, 0);  // TerminalBlock of the extra data
  return out;
}

std::optional<LinkFields> Read(std::string_view bytes) {
  Reader in(bytes);
  // With fewer than 4 bytes U32 returns 0 and the comparison ends here, before substr, which
  // throws when it starts past the end.
  if (in.U32() != kHeaderSize ||
      bytes.substr(4, 16) !=
          std::string_view(reinterpret_cast<const char*>(kShellLinkClsid.data()), 16))
    return std::nullopt;
  in.Seek(kLinkFlagsOffset);
  LinkFields fields;
  const std::uint32_t flags = in.U32();
  fields.file_attributes = in.U32();
  fields.creation_time = in.Uint(8);
  fields.access_time = in.Uint(8);
  fields.write_time = in.Uint(8);
  fields.file_size = in.U32();
  // The cast brings back a negative index: -1 is written as FF FF FF FF.
  fields.icon_index = static_cast<std::int32_t>(in.U32());
  fields.show_command = in.U32();
  in.Seek(kHeaderSize);
  if (flags & HasLinkTargetIDList) {
    const std::size_t id_list_size = in.U16();
    // The list's size does not include the two bytes that hold it, which U16 has already passed.
    in.Seek(in.pos() + id_list_size);
  }
  if ((flags & HasLinkInfo) && !ReadLinkInfo(in, fields)) return std::nullopt;
  const bool unicode = flags & IsUnicode;
  if (flags & HasName) fields.description = in.CountedString(unicode);
  // Read and dropped, so that the strings after it are found in their places. FlagsOf never sets
  // this flag.
  if (flags & HasRelativePath) in.CountedString(unicode);
  if (flags & HasWorkingDir) fields.working_dir = in.CountedString(unicode);
  if (flags & HasArguments) fields.arguments = in.CountedString(unicode);
  if (flags & HasIconLocation) fields.icon_location = in.CountedString(unicode);
  // One test covers all the reads above; bytes after the last string are ignored.
  if (!in.ok()) return std::nullopt;
  return fields;
}

}  // namespace tz::platform::lnk
