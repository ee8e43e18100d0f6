#include "platform/pictures/jpeg_decoder.h"

#include <algorithm>
#include <bit>
#include <cmath>

#ifdef TAZEL_HAVE_LIBJPEG

// libjpeg's headers need size_t and FILE declared first.
#include <cstddef>
#include <cstdio>
// clang-format off
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

#include <csetjmp>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/pictures/jpeg_coefficients.h"
#include "platform/pictures/jpeg_scans.h"
#include "platform/pictures/orientation.h"
#include "platform/pictures/shrink.h"

namespace tz::pictures {

namespace {

// Pixels as 0xAARRGGBB words in memory order.
constexpr J_COLOR_SPACE kWordOrder =
    std::endian::native == std::endian::little ? JCS_EXT_BGRA : JCS_EXT_ARGB;

struct ErrorManager {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
};

[[noreturn]] void Fail(j_common_ptr cinfo) {
  std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1);
}

// Whether the data read so far holds a whole row of blocks: one of the current scan, or an
// earlier scan that came whole (a progressive picture's first scans bring every row).
bool HasRows(const jpeg_decompress_struct& cinfo) {
  return cinfo.input_iMCU_row > 0 || cinfo.input_scan_number > 1;
}

// Warnings pass: a file whose image data ends early (at the file's end, or at a marker inside a
// scan) is decoded on by libjpeg with the blocks it lacks left empty, as the desktop's viewers
// show it. One cut before its first whole row is refused at once, rather than after decoding
// the empty rows of what may be a small file that declares a huge picture. Huffman-coded data
// that runs short says so (a marker hit); arithmetic-coded data only meets the file's end,
// which in the first of several rows means that it was cut.
void Warn(j_common_ptr cinfo, int level) {
  if (level >= 0 || !cinfo->is_decompressor) return;
  const auto& d = *reinterpret_cast<j_decompress_ptr>(cinfo);
  const int code = cinfo->err->msg_code;
  const bool short_data =
      code == JWRN_HIT_MARKER || (code == JWRN_JPEG_EOF && d.arith_code && d.total_iMCU_rows > 1);
  if (short_data && !HasRows(d)) Fail(cinfo);
}

void Silent(j_common_ptr) {}

// The scans' work as libjpeg starts each one, charged beyond what the plan of the file's markers
// charged before the first (jpeg_scans.h): a file that libjpeg reads otherwise than the plan
// did is still held to the budget. Called from libjpeg's progress hook, before each row of
// blocks is read and each row is put out, it also ends a cancelled load there.
struct ScanWork {
  jpeg_progress_mgr pub;
  LoadBudget* budget = nullptr;
  std::uint64_t charged = 0;
  std::uint64_t met = 0;
  int scan = 0;

  bool Note(const jpeg_decompress_struct& cinfo) {
    if (budget->Cancelled()) return false;
    if (cinfo.input_scan_number == scan) return true;
    scan = cinfo.input_scan_number;
    for (int i = 0; i < cinfo.comps_in_scan; ++i) {
      const jpeg_component_info& c = *cinfo.cur_comp_info[i];
      met += std::uint64_t{c.width_in_blocks} * c.height_in_blocks * kScanBlockWork;
    }
    if (met <= charged) return true;
    const std::uint64_t more = met - std::exchange(charged, met);
    return budget->Spend(more);
  }
};

void NoteProgress(j_common_ptr cinfo) {
  if (!cinfo->is_decompressor) return;
  const auto& d = *reinterpret_cast<j_decompress_ptr>(cinfo);
  if (!reinterpret_cast<ScanWork*>(d.progress)->Note(d)) Fail(cinfo);
}

// libjpeg's input from a PictureSource, a window at a time. At the end it gives a warning and an
// end-of-image marker in place of the missing data, as libjpeg's own sources do.
struct Source {
  jpeg_source_mgr pub;
  PictureSource* file = nullptr;
  std::uint64_t next = 0;  // where the next piece starts
};

void StartSource(j_decompress_ptr) {}
void EndSource(j_decompress_ptr) {}

boolean FillSource(j_decompress_ptr cinfo) {
  auto& source = *reinterpret_cast<Source*>(cinfo->src);
  const std::string_view piece = source.file->From(source.next);
  if (piece.empty()) {
    static const JOCTET kEnd[2] = {0xFF, JPEG_EOI};
    WARNMS(cinfo, JWRN_JPEG_EOF);
    source.pub.next_input_byte = kEnd;
    source.pub.bytes_in_buffer = 2;
    return TRUE;
  }
  source.pub.next_input_byte = reinterpret_cast<const JOCTET*>(piece.data());
  source.pub.bytes_in_buffer = piece.size();
  source.next += piece.size();
  return TRUE;
}

void SkipSource(j_decompress_ptr cinfo, long count) {
  auto& source = *reinterpret_cast<Source*>(cinfo->src);
  if (count <= 0) return;
  const auto skip = static_cast<std::uint64_t>(count);
  if (skip <= source.pub.bytes_in_buffer) {
    source.pub.next_input_byte += skip;
    source.pub.bytes_in_buffer -= static_cast<std::size_t>(skip);
    return;
  }
  source.next += skip - source.pub.bytes_in_buffer;
  source.pub.bytes_in_buffer = 0;
}

void ReadFrom(Source& source, PictureSource& file, jpeg_decompress_struct& cinfo) {
  source.file = &file;
  source.next = 0;
  source.pub.next_input_byte = nullptr;
  source.pub.bytes_in_buffer = 0;
  source.pub.init_source = StartSource;
  source.pub.fill_input_buffer = FillSource;
  source.pub.skip_input_data = SkipSource;
  source.pub.resync_to_restart = jpeg_resync_to_restart;
  source.pub.term_source = EndSource;
  cinfo.src = &source.pub;
}

std::uint32_t FromCmyk(const unsigned char* p, bool inverted) {
  auto ink = [&](int i) { return inverted ? p[i] : 255u - p[i]; };
  const std::uint32_t k = ink(3);
  return Rgb(ink(0) * k / 255, ink(1) * k / 255, ink(2) * k / 255);
}

std::uint64_t Area(const jpeg_decompress_struct& cinfo) {
  return std::uint64_t{cinfo.output_width} * cinfo.output_height;
}

// What a decode builds. It lives in the caller: libjpeg leaves a failed decode by a long jump,
// which passes over every destructor in between.
struct Output {
  explicit Output(LoadBudget& budget) : pixels(budget) {}
  DecodedJpeg jpeg;
  std::vector<std::uint32_t> row;  // the row being decoded, when rows are shrunk as they come
  std::optional<AreaShrinker> shrinker;
  Reservation pixels;                      // what the three above hold
  std::optional<CoefficientStore> memory;  // libjpeg's, made once the decompressor is
};

// Decodes the next row into `row`, pixels as words: CMYK's four bytes are converted in place.
void ReadRow(jpeg_decompress_struct& cinfo, std::uint32_t* row, bool cmyk) {
  JSAMPROW rows[1] = {reinterpret_cast<JSAMPROW>(row)};
  jpeg_read_scanlines(&cinfo, rows, 1);
  if (!cmyk) return;
  const auto* bytes = reinterpret_cast<const unsigned char*>(row);
  for (std::size_t x = 0; x < cinfo.output_width; ++x) {
    row[x] = FromCmyk(bytes + 4 * x, cinfo.saw_Adobe_marker);
  }
}

// Everything between setjmp and the calls that may jump back is trivially destructible; `out`
// lives in the caller.
bool Decompress(jpeg_decompress_struct& cinfo, ErrorManager& errors, int fit_width, int fit_height,
                LoadBudget& budget, Output& out) {
  if (setjmp(errors.jump)) return false;
  jpeg_read_header(&cinfo, TRUE);
  const int natural_width = static_cast<int>(cinfo.image_width);
  const int natural_height = static_cast<int>(cinfo.image_height);
  out.jpeg.natural_width = natural_width;
  out.jpeg.natural_height = natural_height;
  const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
  cinfo.out_color_space = cmyk ? JCS_CMYK : kWordOrder;
  cinfo.scale_num =
      static_cast<unsigned>(JpegScaleEighths(natural_width, natural_height, fit_width, fit_height));
  cinfo.scale_denom = 8;
  jpeg_calc_output_dimensions(&cinfo);
  while (Area(cinfo) > kMaxDecodedPixels && cinfo.scale_num > 1) {
    --cinfo.scale_num;
    jpeg_calc_output_dimensions(&cinfo);
  }
  if (Area(cinfo) > kMaxDecodedPixels) return false;
  if (!budget.Spend(Area(cinfo) * kOutputPixelWork)) return false;
  // A file of several scans holds every coefficient until the last one.
  if (cinfo.progressive_mode || cinfo.comps_in_scan < cinfo.num_components) {
    out.memory->PackCoefficients();
  }
  const Size decoded{static_cast<int>(cinfo.output_width), static_cast<int>(cinfo.output_height)};
  const Size fitted = FittedSize(natural_width, natural_height, fit_width, fit_height);
  const Size kept{std::min(decoded.width, fitted.width), std::min(decoded.height, fitted.height)};
  const std::size_t width = cinfo.output_width;
  const std::uint64_t held =
      kept == decoded ? Area(cinfo) * 4 : width * 4 + AreaShrinker::Bytes(decoded, kept);
  if (!out.pixels.Resize(held)) return false;
  jpeg_start_decompress(&cinfo);
  if (kept == decoded) {
    out.jpeg.raster.width = decoded.width;
    out.jpeg.raster.height = decoded.height;
    // Room for every row at once, so that no row is copied again; rows are added as they are
    // decoded, so that a broken file touches little of that room.
    out.jpeg.raster.pixels.reserve(static_cast<std::size_t>(Area(cinfo)));
    while (cinfo.output_scanline < cinfo.output_height) {
      const std::size_t y = cinfo.output_scanline;
      out.jpeg.raster.pixels.resize((y + 1) * width);
      ReadRow(cinfo, out.jpeg.raster.pixels.data() + y * width, cmyk);
    }
  } else {
    // Decoded larger than the frame shows it: each row is shrunk into the fitted size as it
    // comes, so that the larger picture is never held.
    out.row.resize(width);
    out.shrinker.emplace(decoded, kept);
    while (cinfo.output_scanline < cinfo.output_height) {
      ReadRow(cinfo, out.row.data(), cmyk);
      out.shrinker->AddRow(out.row.data());
    }
    out.jpeg.raster = out.shrinker->Finish();
  }
  jpeg_finish_decompress(&cinfo);
  return true;
}

}  // namespace

std::optional<DecodedJpeg> DecodeJpeg(PictureSource& file, int fit_width, int fit_height,
                                      LoadBudget& budget) {
  const auto magic = file.At(0, 3);
  if (!magic || *magic != "\xFF\xD8\xFF") return std::nullopt;
  // The Exif block comes among the first segments, within the first window of the file.
  const int orientation = ExifOrientation(file.From(0));
  // The work of all scans, from their headers, before the first is decoded.
  ScanWork work{};
  work.pub.progress_monitor = NoteProgress;
  work.budget = &budget;
  // A file without a frame header before its first scan is one libjpeg refuses too: it is not
  // read through a second time.
  const std::optional<JpegScanPlan> plan = ReadJpegScanPlan(file);
  if (!plan || !budget.Spend(ScanPlanWork(*plan))) return std::nullopt;
  work.charged = plan->scan_blocks * kScanBlockWork;
  jpeg_decompress_struct cinfo{};
  ErrorManager errors{};
  cinfo.err = jpeg_std_error(&errors.pub);
  errors.pub.error_exit = Fail;
  errors.pub.emit_message = Warn;
  errors.pub.output_message = Silent;
  jpeg_create_decompress(&cinfo);
  Output out(budget);
  out.memory.emplace(cinfo, budget);
  cinfo.progress = &work.pub;
  Source source;
  ReadFrom(source, file, cinfo);
  // A picture shown on its side is decoded to fit the bound turned the same way.
  const bool swaps = SwapsSides(orientation);
  const bool ok = Decompress(cinfo, errors, swaps ? fit_height : fit_width,
                             swaps ? fit_width : fit_height, budget, out);
  jpeg_destroy_decompress(&cinfo);
  if (!ok) return std::nullopt;
  if (swaps) std::swap(out.jpeg.natural_width, out.jpeg.natural_height);
  // Turning a picture on its side makes a copy of it.
  const std::uint64_t bytes = out.jpeg.raster.pixels.size() * 4;
  if (swaps && !out.pixels.Resize(2 * bytes)) return std::nullopt;
  out.jpeg.raster = Oriented(std::move(out.jpeg.raster), orientation);
  return std::move(out.jpeg);
}

std::optional<DecodedJpeg> DecodeJpeg(std::string_view file, int fit_width, int fit_height) {
  PictureSource source(file);
  LoadBudget budget;
  return DecodeJpeg(source, fit_width, fit_height, budget);
}

bool JpegDecoding() {
  return true;
}

}  // namespace tz::pictures

#else

namespace tz::pictures {

bool JpegDecoding() {
  return false;
}

std::optional<DecodedJpeg> DecodeJpeg(PictureSource&, int, int, LoadBudget&) {
  return std::nullopt;
}

std::optional<DecodedJpeg> DecodeJpeg(std::string_view, int, int) {
  return std::nullopt;
}

}  // namespace tz::pictures

#endif

namespace tz::pictures {

int JpegScaleEighths(int width, int height, int fit_width, int fit_height) {
  if (fit_width <= 0 || fit_height <= 0 || (width <= fit_width && height <= fit_height)) return 8;
  const double g =
      std::min(static_cast<double>(fit_width) / width, static_cast<double>(fit_height) / height);
  // The small allowance keeps an exact eighth (g = 0.5) from rounding up to the next one.
  const int eighths = std::clamp(static_cast<int>(std::ceil(8.0 * g - 1e-9)), 1, 8);
  // libjpeg-turbo has fast (SIMD) code for whole, half, quarter and eighth sizes only; at the
  // others it decodes more slowly than at the next of these above.
  return std::bit_ceil(static_cast<unsigned>(eighths));
}

}  // namespace tz::pictures
