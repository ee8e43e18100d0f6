#ifdef TAZEL_HAVE_LIBJPEG

#include "platform/pictures/jpeg_coefficients.h"

// clang-format off
#include <jerror.h>
// clang-format on

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The coefficient array that libjpeg's header leaves undefined, as this store keeps it: each row
// of blocks packed, as a mask of the coefficients that are not zero followed by their values,
// block by block; an empty row is all zero. The rows being accessed are unpacked in `window`.
struct jvirt_barray_control {
  JDIMENSION blocks_per_row = 0;
  std::vector<std::vector<unsigned char>> packed;
  std::vector<JCOEF> window;
  std::vector<unsigned char> scratch;  // a row being packed
  std::vector<JBLOCKROW> window_rows;
  JDIMENSION window_start = 0;
  JDIMENSION window_count = 0;
  bool window_dirty = false;
};

namespace tz::pictures {

namespace {

using Array = jvirt_barray_control;

// Bit k set where coefficient k of the block is not zero.
std::uint64_t NonZero(const JCOEF* coefficients) {
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  std::uint64_t mask = 0;
  for (int k = 0; k < DCTSIZE2; k += 16) {
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(coefficients + k));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(coefficients + k + 8));
    const __m128i zeros = _mm_packs_epi16(_mm_cmpeq_epi16(low, zero), _mm_cmpeq_epi16(high, zero));
    mask |= std::uint64_t{~static_cast<unsigned>(_mm_movemask_epi8(zeros)) & 0xFFFFu} << k;
  }
  return mask;
#else
  std::uint64_t mask = 0;
  for (int k = 0; k < DCTSIZE2; ++k) mask |= std::uint64_t{coefficients[k] != 0} << k;
  return mask;
#endif
}

void Pack(const JBLOCKROW blocks, JDIMENSION count, std::vector<unsigned char>& scratch,
          std::vector<unsigned char>& out) {
  scratch.resize(std::size_t{count} * (sizeof(std::uint64_t) + sizeof(JBLOCK)));
  unsigned char* at = scratch.data();
  bool any = false;
  for (JDIMENSION b = 0; b < count; ++b) {
    const JCOEF* coefficients = blocks[b];
    const std::uint64_t mask = NonZero(coefficients);
    std::memcpy(at, &mask, sizeof mask);
    at += sizeof mask;
    for (std::uint64_t m = mask; m != 0; m &= m - 1) {
      std::memcpy(at, &coefficients[std::countr_zero(m)], sizeof(JCOEF));
      at += sizeof(JCOEF);
    }
    any = any || mask != 0;
  }
  if (any) {
    out.assign(scratch.data(), at);
  } else {
    out.clear();
  }
}

void Unpack(const std::vector<unsigned char>& packed, JBLOCKROW blocks, JDIMENSION count) {
  std::memset(blocks, 0, sizeof(JBLOCK) * count);
  const unsigned char* in = packed.data();
  for (JDIMENSION b = 0; b < count && !packed.empty(); ++b) {
    std::uint64_t mask;
    std::memcpy(&mask, in, sizeof mask);
    in += sizeof mask;
    for (; mask != 0; mask &= mask - 1) {
      std::memcpy(&blocks[b][std::countr_zero(mask)], in, sizeof(JCOEF));
      in += sizeof(JCOEF);
    }
  }
}

// Packs the rows in the window back when they were written to, then unpacks the rows asked for.
void MoveWindow(Array& array, JDIMENSION start, JDIMENSION count) {
  if (array.window_dirty) {
    for (JDIMENSION r = 0; r < array.window_count; ++r) {
      Pack(array.window_rows[r], array.blocks_per_row, array.scratch,
           array.packed[array.window_start + r]);
    }
  }
  const std::size_t row_coefficients = std::size_t{DCTSIZE2} * array.blocks_per_row;
  array.window.resize(std::max(array.window.size(), count * row_coefficients));
  array.window_rows.resize(count);
  for (JDIMENSION r = 0; r < count; ++r) {
    array.window_rows[r] = reinterpret_cast<JBLOCKROW>(&array.window[r * row_coefficients]);
    Unpack(array.packed[start + r], array.window_rows[r], array.blocks_per_row);
  }
  array.window_start = start;
  array.window_count = count;
  array.window_dirty = false;
}

[[noreturn]] void Fail(j_common_ptr cinfo, int code) {
  cinfo->err->msg_code = code;
  (*cinfo->err->error_exit)(cinfo);
  std::abort();  // error_exit does not return
}

}  // namespace

CoefficientStore::CoefficientStore(jpeg_decompress_struct& cinfo) {
  cinfo.client_data = this;
  cinfo.mem->request_virt_barray = Request;
  cinfo.mem->access_virt_barray = Access;
  // Block smoothing reads the rows of blocks around those it asks for, which libjpeg's own
  // arrays hold at hand and these do not. It only ever applies to a picture whose scans did not
  // all arrive, which the decoder refuses.
  cinfo.do_block_smoothing = FALSE;
  // libjpeg's realize_virt_arrays stays: it realizes the arrays on its own lists, and these
  // are on none of them.
}

CoefficientStore::~CoefficientStore() = default;

// libjpeg calls these from C: no exception may leave them, and a failure leaves through its
// error handler, once every object of the call is gone.
jvirt_barray_ptr CoefficientStore::Request(j_common_ptr cinfo, int, boolean,
                                           JDIMENSION blocks_per_row, JDIMENSION rows, JDIMENSION) {
  auto& store = *static_cast<CoefficientStore*>(cinfo->client_data);
  jvirt_barray_ptr array = nullptr;
  try {
    auto made = std::make_unique<Array>();
    made->blocks_per_row = blocks_per_row;
    made->packed.resize(rows);
    array = made.get();
    store.arrays_.push_back(std::move(made));
  } catch (const std::bad_alloc&) {
    array = nullptr;
  }
  if (array == nullptr) Fail(cinfo, JERR_OUT_OF_MEMORY);
  return array;
}

JBLOCKARRAY CoefficientStore::Access(j_common_ptr cinfo, jvirt_barray_ptr array,
                                     JDIMENSION start_row, JDIMENSION rows, boolean writable) {
  if (start_row > array->packed.size() || rows > array->packed.size() - start_row) {
    Fail(cinfo, JERR_BAD_VIRTUAL_ACCESS);
  }
  if (start_row != array->window_start || rows != array->window_count) {
    bool failed = false;
    try {
      MoveWindow(*array, start_row, rows);
    } catch (const std::bad_alloc&) {
      failed = true;
    }
    if (failed) Fail(cinfo, JERR_OUT_OF_MEMORY);
  }
  array->window_dirty = array->window_dirty || writable;
  return array->window_rows.data();
}

}  // namespace tz::pictures

#endif
