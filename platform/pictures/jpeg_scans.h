// The work of decoding a JPEG, known from its markers before any scan is decoded.
//
// The cost model: each scan touches every block of the components it holds once (decoding its
// bits, and for a file of several scans unpacking and packing the rows of blocks it refines),
// and the output pass touches every block once more and then each pixel it puts out. A file
// of many scans over a large picture (a progressive JPEG of 60 scans of end-of-band runs over
// 65500 x 65500 pixels, 430 KB) would take minutes while holding little; its work is counted
// here and refused before the first scan.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/pictures/picture_source.h"

namespace tz::pictures {

// Work units (LoadBudget's, about a nanosecond each) of each part of the model.
constexpr std::uint64_t kScanBlockWork = 12;
constexpr std::uint64_t kOutputBlockWork = 8;
constexpr std::uint64_t kOutputPixelWork = 2;

// What the frame and scan headers of `file` declare: the scans up to the end-of-image marker or
// the end of the file, each touching the blocks of its components (counted as libjpeg sizes
// them). Empty when no frame header comes before the first scan, which libjpeg refuses too.
// Reads the file once, in pieces, skipping the scans' data.
struct JpegScanPlan {
  std::uint64_t scan_blocks = 0;    // the blocks all scans touch together
  std::uint64_t output_blocks = 0;  // the blocks of every component, once
  std::uint64_t scans = 0;
};
std::optional<JpegScanPlan> ReadJpegScanPlan(PictureSource& file);

// The work of the scans and the output pass, before the pixels put out.
std::uint64_t ScanPlanWork(const JpegScanPlan& plan);

}  // namespace tz::pictures
