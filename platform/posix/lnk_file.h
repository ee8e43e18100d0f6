// The shell link file (.lnk) in its published binary layout: a header with the shell link class
// and the flags of the parts present, the link information with the target's local path in the
// system code page, and the string data in UTF-16.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/text.h"

namespace tz::platform::lnk {

// The fields of a link. Empty texts are absent from the file.
struct LinkFields {
  Text target;  // the link information's local base path (written in the code page)
  Text description;
  Text working_dir;
  Text arguments;
  Text icon_location;
  std::int32_t icon_index = 0;
  std::uint32_t show_command = 1;
  // What the target was when the link was last resolved (0 when unknown).
  std::uint32_t file_attributes = 0;
  std::uint32_t file_size = 0;
  std::uint64_t creation_time = 0;  // FILETIME: 100 ns since 1601-01-01 UTC
  std::uint64_t access_time = 0;
  std::uint64_t write_time = 0;
};

// Offsets in the header that readers and tests look at.
constexpr std::size_t kHeaderSize = 0x4C;
constexpr std::size_t kLinkFlagsOffset = 0x14;
constexpr std::size_t kShowCommandOffset = 0x3C;

// The link flags.
constexpr std::uint32_t HasLinkTargetIDList = 0x1;
constexpr std::uint32_t HasLinkInfo = 0x2;
constexpr std::uint32_t HasName = 0x4;
constexpr std::uint32_t HasRelativePath = 0x8;
constexpr std::uint32_t HasWorkingDir = 0x10;
constexpr std::uint32_t HasArguments = 0x20;
constexpr std::uint32_t HasIconLocation = 0x40;
constexpr std::uint32_t IsUnicode = 0x80;

// The longest text the string data can hold (its count is 16 bits).
constexpr std::size_t kMaxStringUnits = 0xFFFF;

// The file's bytes. Every text must fit kMaxStringUnits.
std::string Write(const LinkFields& fields);
// The fields of a link file; nullopt when the bytes are not a well-formed link.
std::optional<LinkFields> Read(std::string_view bytes);

}  // namespace tz::platform::lnk
