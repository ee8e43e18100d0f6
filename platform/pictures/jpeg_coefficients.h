// The coefficients of a progressive JPEG held packed between the scans that refine them. libjpeg
// keeps every coefficient of the whole picture until the last scan has been read, 128 bytes for
// each 8 x 8 block (54 MB for a 17.9-megapixel photo), although most of them are zero and a
// picture decoded at a smaller scale shows few of them. Only the rows of blocks that libjpeg is
// reading or writing are held unpacked.
#pragma once

// libjpeg's headers need size_t and FILE declared first.
#include <cstddef>
#include <cstdio>
// clang-format off
#include <jpeglib.h>
// clang-format on

#include <memory>
#include <vector>

namespace tz::pictures {

class CoefficientStore {
 public:
  // Takes over the coefficient arrays that `cinfo` will ask for: to be made after
  // jpeg_read_header and before jpeg_start_decompress, and kept until the decompression has
  // finished (jpeg_finish_decompress or jpeg_destroy_decompress). Uses cinfo's client_data.
  explicit CoefficientStore(jpeg_decompress_struct& cinfo);
  ~CoefficientStore();
  CoefficientStore(const CoefficientStore&) = delete;
  CoefficientStore& operator=(const CoefficientStore&) = delete;

 private:
  static jvirt_barray_ptr Request(j_common_ptr cinfo, int pool_id, boolean pre_zero,
                                  JDIMENSION blocks_per_row, JDIMENSION rows,
                                  JDIMENSION max_access);
  static JBLOCKARRAY Access(j_common_ptr cinfo, jvirt_barray_ptr array, JDIMENSION start_row,
                            JDIMENSION rows, boolean writable);

  std::vector<std::unique_ptr<jvirt_barray_control>> arrays_;
};

}  // namespace tz::pictures
