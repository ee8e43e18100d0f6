/*
 * Sifts a metafile down to the records that change the device context or draw, and gathers their
 * parameters in one new string. The records hold only views into it, so the returned pointer must
 * be kept for as long as they are read.
 */
#include "platform/metafile/played_records.h"

#include <algorithm>

#include "platform/metafile/device_context.h"
#include "platform/metafile/records.h"

namespace tz::metafile {

bool IsPlayed(std::uint16_t function) {
  return DeviceContext::Applies(function) || IsDrawingRecord(function);
}

std::size_t PlayedBytes(const pictures::Metafile& metafile) {
  std::size_t size = 0;
  for (const auto& r : metafile.records) {
    if (IsPlayed(r.function)) size += r.params.size();
  }
  return size;
}

std::shared_ptr<const std::string> KeepPlayedRecords(pictures::Metafile& metafile) {
  const std::size_t size = PlayedBytes(metafile);
  std::erase_if(metafile.records,
                [](const pictures::MetafileRecord& r) { return !IsPlayed(r.function); });
  auto kept = std::make_shared<std::string>();
  kept->reserve(size);
  for (const auto& r : metafile.records) kept->append(r.params);
  // The views are cut once the string has stopped growing: sizes 4, 0 and 6 start at 0, 4 and 4.
  std::size_t at = 0;
  for (auto& r : metafile.records) {
    r.params = std::string_view(*kept).substr(at, r.params.size());
    at += r.params.size();
  }
  return kept;
}

}  // namespace tz::metafile
