// A metafile checked before it is played, with no toolkit: the hostile ones are refused, in far
// less time than playing them took, and ordinary ones pass.
#include "platform/metafile/check.h"
#include "platform/metafile/played_records.h"
#include "platform/pictures/load_budget.h"
#include "platform/pictures/metafile.h"

#include <gtest/gtest.h>

#include "hostile_metafiles.h"
#include "picture_files.h"

namespace tz::testing {
namespace {

TEST(CheckMetafileTest, HostileMetafilesAreRefusedAndOrdinaryOnesPass) {
  for (const HostileMetafile& m : HostileMetafiles()) {
    EXPECT_EQ(metafile::CheckMetafile(m.bytes, m.width, m.height), m.shown) << m.name;
  }
  WmfWriter plain;
  plain.CreateBrush(0xFF0000).SelectObject(0).Ellipse(100, 100, 900, 700);
  plain.CreateFont(-300, 0, "Arial").SelectObject(1).TextOut(100, 800, "Tazel");
  EXPECT_TRUE(metafile::CheckMetafile(plain.Placeable(0, 0, 2000, 1500, 1000), 192, 144));
  EXPECT_FALSE(metafile::CheckMetafile(plain.Placeable(0, 0, 2000, 1500, 1000), 9000, 9000))
      << "the image alone is past the budget";
  EXPECT_FALSE(metafile::CheckMetafile("not a metafile", 100, 100));
}

// The check charges the load's budget: its work stays spent there, its objects' memory is given
// back, and a load that has spent or holds most of its budget already refuses a picture that a
// load of its own shows.
TEST(CheckMetafileTest, ChargesTheLoadsBudget) {
  WmfWriter w;
  w.CreateBrush(0xFF0000).SelectObject(0);
  for (int i = 0; i < 50; ++i) w.Ellipse(0, 0, 1000, 1000);
  const std::string file = w.Placeable(0, 0, 1000, 1000, 96);
  const auto metafile = pictures::ParseMetafile(file);
  ASSERT_TRUE(metafile);
  pictures::LoadBudget fresh;
  ASSERT_TRUE(metafile::CheckMetafile(*metafile, 1000, 1000, fresh));
  const std::uint64_t work = fresh.WorkSpent();
  EXPECT_GT(work, 50u * 1000 * 1000 / 2) << "the ellipses' pixels";
  EXPECT_EQ(fresh.MemoryHeld(), 0u);

  pictures::LoadBudget spent;
  ASSERT_TRUE(spent.Spend(pictures::LoadBudget::kWorkUnits - work + 1));
  EXPECT_FALSE(metafile::CheckMetafile(*metafile, 1000, 1000, spent)) << "its work past the rest";
  pictures::LoadBudget full;
  ASSERT_TRUE(full.Reserve(pictures::kPictureMemoryBudget - 64));
  EXPECT_FALSE(metafile::CheckMetafile(*metafile, 1000, 1000, full))
      << "its objects past what the load holds";
}

// A picture keeps the records it plays, not the escapes that may make most of a file.
TEST(CheckMetafileTest, OnlyThePlayedRecordsAreKept) {
  WmfWriter w;
  w.CreateBrush(0xFF0000).SelectObject(0);
  w.Record(0x0626, {0x000F, 1 << 14}, std::string(1 << 15, 'x'));  // an escape of 32 KB
  w.Rectangle(10, 10, 90, 90);
  const std::string file = w.Placeable(0, 0, 100, 100, 96);
  auto metafile = pictures::ParseMetafile(file);
  ASSERT_TRUE(metafile);
  std::vector<std::string> played;
  for (const auto& r : metafile->records) {
    if (r.function != 0x0626) played.emplace_back(r.params);
  }
  const auto kept = metafile::KeepPlayedRecords(*metafile);
  EXPECT_LT(kept->size(), 64u);
  ASSERT_EQ(metafile->records.size(), played.size());
  for (std::size_t i = 0; i < played.size(); ++i) {
    EXPECT_EQ(metafile->records[i].params, played[i]);
    EXPECT_GE(metafile->records[i].params.data(), kept->data()) << "in the kept bytes";
  }
}

}  // namespace
}  // namespace tz::testing
