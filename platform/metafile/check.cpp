/*
 * Rehearses the playing of a metafile on a DeviceContext without drawing. CheckMetafile pays for
 * each record through Charge before Apply plays it, so that a drawing is priced with the mapping,
 * pen and clip in force at that point. The overloads parse the bytes, then reserve the image in a
 * budget of their own, then run this loop. The first refusal ends it with false.
 */
#include "platform/metafile/check.h"

#include <algorithm>

#include "platform/metafile/device_context.h"
#include "platform/metafile/drawing_cost.h"
#include "platform/pictures/load_budget.h"
#include "platform/pictures/metafile.h"

namespace tz::metafile {

// Widened before multiplying: 40000 × 40000 pixels give 6,400,000,000 bytes, which an int cannot
// hold. Negative sides count as 0.
std::uint64_t ImageBytes(int width, int height) {
  return static_cast<std::uint64_t>(std::max(width, 0)) *
         static_cast<std::uint64_t>(std::max(height, 0)) * 4;
}

bool CheckMetafile(const pictures::Metafile& metafile, int width, int height,
                   pictures::LoadBudget& budget) {
  if (width <= 0 || height <= 0) return false;
  DeviceContext dc(metafile, width, height, budget);
  for (const pictures::MetafileRecord& record : metafile.records) {
    if (!Charge(record, dc)) return false;
    if (dc.Apply(record)) continue;
    // The next line's cost is measured from the position this one leaves behind.
    if (record.function == pictures::META_LINETO) {
      dc.MoveTo({static_cast<double>(pictures::Param(record, 1)),
                 static_cast<double>(pictures::Param(record, 0))});
    } else if (record.function == pictures::META_FILLREGION ||
               record.function == pictures::META_PAINTREGION) {
      // The region is built for the fill as a player builds it.
      const auto* region =
          dc.ObjectAt<RegionObject>(static_cast<std::uint16_t>(pictures::Param(record, 0)));
      if (region != nullptr) (void)dc.DeviceRegion(*region);
    }
    if (dc.Account().Stopped()) return false;
  }
  // State records skip the check in the loop, so a refusal in the last of them shows here.
  return !dc.Account().Stopped();
}

bool CheckMetafile(const pictures::Metafile& metafile, int width, int height) {
  pictures::LoadBudget budget;
  return budget.Reserve(ImageBytes(width, height)) &&
         CheckMetafile(metafile, width, height, budget);
}

bool CheckMetafile(std::string_view bytes, int width, int height) {
  const auto metafile = pictures::ParseMetafile(bytes);
  return metafile && CheckMetafile(*metafile, width, height);
}

}  // namespace tz::metafile
