// libjpeg's memory for one decode, inside the load's budget.
//
// Every allocation libjpeg makes through its memory manager is charged to the budget before it
// is made and given back when its pool is freed; one that does not fit fails as libjpeg's own
// out-of-memory error, which refuses the picture.
//
// The coefficients of a file of several scans (a progressive JPEG) are held packed between the
// scans that refine them. libjpeg keeps every coefficient of the whole picture until the last
// scan has been read, 128 bytes for each 8 x 8 block (54 MB for a 17.9-megapixel photo),
// although most of them are zero and a picture decoded at a smaller scale shows few of them.
// Only the rows of blocks that libjpeg is reading or writing are held unpacked; the packed rows
// are charged as they grow.
#pragma once

// libjpeg's headers need size_t and FILE declared first.
#include <cstddef>
#include <cstdio>
// clang-format off
#include <jpeglib.h>
// clang-format on

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/pictures/load_budget.h"

namespace tz::pictures {

class CoefficientStore {
 public:
  // Takes over `cinfo`'s allocations: to be made right after jpeg_create_decompress, and kept
  // until jpeg_destroy_decompress has run. Uses cinfo's client_data.
  CoefficientStore(jpeg_decompress_struct& cinfo, LoadBudget& budget);
  ~CoefficientStore();
  CoefficientStore(const CoefficientStore&) = delete;
  CoefficientStore& operator=(const CoefficientStore&) = delete;

  // Holds the coefficient arrays that `cinfo` will ask for packed: after jpeg_read_header and
  // before jpeg_start_decompress.
  void PackCoefficients();

 private:
  static void* AllocSmall(j_common_ptr cinfo, int pool_id, std::size_t size);
  static void* AllocLarge(j_common_ptr cinfo, int pool_id, std::size_t size);
  static JSAMPARRAY AllocSamples(j_common_ptr cinfo, int pool_id, JDIMENSION samples_per_row,
                                 JDIMENSION rows);
  static JBLOCKARRAY AllocBlocks(j_common_ptr cinfo, int pool_id, JDIMENSION blocks_per_row,
                                 JDIMENSION rows);
  static void FreePool(j_common_ptr cinfo, int pool_id);
  static void SelfDestruct(j_common_ptr cinfo);
  static jvirt_barray_ptr Request(j_common_ptr cinfo, int pool_id, boolean pre_zero,
                                  JDIMENSION blocks_per_row, JDIMENSION rows,
                                  JDIMENSION max_access);
  static JBLOCKARRAY Access(j_common_ptr cinfo, jvirt_barray_ptr array, JDIMENSION start_row,
                            JDIMENSION rows, boolean writable);

  static CoefficientStore& Of(j_common_ptr cinfo);
  // Charges `bytes` to `pool_id` before libjpeg allocates them; leaves through libjpeg's error
  // handler when they do not fit.
  void Charge(j_common_ptr cinfo, int pool_id, std::uint64_t bytes);
  void ReleaseArrays();

  jpeg_decompress_struct& cinfo_;
  LoadBudget& budget_;
  jpeg_memory_mgr original_;
  std::uint64_t pools_[JPOOL_NUMPOOLS] = {};
  std::vector<std::unique_ptr<jvirt_barray_control>> arrays_;
};

}  // namespace tz::pictures
