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
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The coefficient array that libjpeg's header leaves undefined, as this store keeps it: each row
// of blocks packed, as a mask of the coefficients that are not zero followed by their values,
// block by block; an empty row is all zero. The rows being accessed are unpacked in `window`.
struct jvirt_barray_control {
  explicit jvirt_barray_control(tz::pictures::LoadBudget& budget) : held(budget) {}
  tz::pictures::Reservation held;  // everything below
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

// Packs a row of blocks into `out`, which takes exactly the bytes it needs: charged to the
// array before it grows, given back as it shrinks. False when the budget refuses the growth.
bool Pack(Array& array, const JBLOCKROW blocks, std::vector<unsigned char>& out) {
  std::vector<unsigned char>& scratch = array.scratch;
  unsigned char* at = scratch.data();
  bool any = false;
  for (JDIMENSION b = 0; b < array.blocks_per_row; ++b) {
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
  const std::size_t size = any ? static_cast<std::size_t>(at - scratch.data()) : 0;
  if (size == out.size()) {
    if (size != 0) std::memcpy(out.data(), scratch.data(), size);
    return true;
  }
  // Held at the larger of the two sizes while both exist.
  const std::uint64_t others = array.held.Bytes() - out.capacity();
  if (!array.held.Resize(others + std::max(out.capacity(), size))) return false;
  std::vector<unsigned char>(scratch.data(), scratch.data() + size).swap(out);
  return array.held.Resize(others + out.capacity());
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
// False when the budget refuses the memory.
bool MoveWindow(Array& array, JDIMENSION start, JDIMENSION count) {
  if (array.window_dirty) {
    for (JDIMENSION r = 0; r < array.window_count; ++r) {
      if (!Pack(array, array.window_rows[r], array.packed[array.window_start + r])) return false;
    }
    array.window_dirty = false;
  }
  const std::size_t row_coefficients = std::size_t{DCTSIZE2} * array.blocks_per_row;
  const std::size_t window = std::max(array.window.size(), count * row_coefficients);
  const std::uint64_t growth =
      (window - array.window.size()) * sizeof(JCOEF) +
      (count > array.window_rows.size() ? (count - array.window_rows.size()) * sizeof(JBLOCKROW)
                                        : 0);
  if (!array.held.Resize(array.held.Bytes() + growth)) return false;
  array.window.resize(window);
  array.window_rows.resize(std::max<std::size_t>(array.window_rows.size(), count));
  for (JDIMENSION r = 0; r < count; ++r) {
    array.window_rows[r] = reinterpret_cast<JBLOCKROW>(&array.window[r * row_coefficients]);
    Unpack(array.packed[start + r], array.window_rows[r], array.blocks_per_row);
  }
  array.window_start = start;
  array.window_count = count;
  return true;
}

[[noreturn]] void Fail(j_common_ptr cinfo, int code) {
  cinfo->err->msg_code = code;
  (*cinfo->err->error_exit)(cinfo);
  std::abort();  // error_exit does not return
}

}  // namespace

CoefficientStore::CoefficientStore(jpeg_decompress_struct& cinfo, LoadBudget& budget)
    : cinfo_(cinfo), budget_(budget), original_(*cinfo.mem) {
  cinfo.client_data = this;
  cinfo.mem->alloc_small = AllocSmall;
  cinfo.mem->alloc_large = AllocLarge;
  cinfo.mem->alloc_sarray = AllocSamples;
  cinfo.mem->alloc_barray = AllocBlocks;
  cinfo.mem->free_pool = FreePool;
  cinfo.mem->self_destruct = SelfDestruct;
}

void CoefficientStore::PackCoefficients() {
  cinfo_.mem->request_virt_barray = Request;
  cinfo_.mem->access_virt_barray = Access;
  // Block smoothing reads the rows of blocks around those it asks for, which libjpeg's own
  // arrays hold at hand and these do not. It only ever applies to a picture whose scans did not
  // all arrive, which the decoder refuses.
  cinfo_.do_block_smoothing = FALSE;
  // libjpeg's realize_virt_arrays stays: it realizes the arrays on its own lists, and these
  // are on none of them.
}

// libjpeg's own functions back, should it outlive the store; what it still holds is no longer
// counted.
CoefficientStore::~CoefficientStore() {
  if (cinfo_.mem != nullptr) {
    cinfo_.mem->alloc_small = original_.alloc_small;
    cinfo_.mem->alloc_large = original_.alloc_large;
    cinfo_.mem->alloc_sarray = original_.alloc_sarray;
    cinfo_.mem->alloc_barray = original_.alloc_barray;
    cinfo_.mem->free_pool = original_.free_pool;
    cinfo_.mem->self_destruct = original_.self_destruct;
    cinfo_.mem->request_virt_barray = original_.request_virt_barray;
    cinfo_.mem->access_virt_barray = original_.access_virt_barray;
  }
  for (const std::uint64_t bytes : pools_) budget_.Release(bytes);
}

CoefficientStore& CoefficientStore::Of(j_common_ptr cinfo) {
  return *static_cast<CoefficientStore*>(cinfo->client_data);
}

void CoefficientStore::Charge(j_common_ptr cinfo, int pool_id, std::uint64_t bytes) {
  // A pool that does not exist is libjpeg's to refuse.
  if (pool_id < 0 || pool_id >= JPOOL_NUMPOOLS) return;
  if (!budget_.Reserve(bytes)) Fail(cinfo, JERR_OUT_OF_MEMORY);
  pools_[pool_id] += bytes;
}

// The coefficient arrays belong to the image's pool, and go with it.
void CoefficientStore::ReleaseArrays() {
  arrays_.clear();
}

// libjpeg calls these from C: no exception may leave them, and a failure leaves through its
// error handler, once every object of the call is gone.
void* CoefficientStore::AllocSmall(j_common_ptr cinfo, int pool_id, std::size_t size) {
  CoefficientStore& store = Of(cinfo);
  store.Charge(cinfo, pool_id, size);
  return store.original_.alloc_small(cinfo, pool_id, size);
}

void* CoefficientStore::AllocLarge(j_common_ptr cinfo, int pool_id, std::size_t size) {
  CoefficientStore& store = Of(cinfo);
  store.Charge(cinfo, pool_id, size);
  return store.original_.alloc_large(cinfo, pool_id, size);
}

JSAMPARRAY CoefficientStore::AllocSamples(j_common_ptr cinfo, int pool_id,
                                          JDIMENSION samples_per_row, JDIMENSION rows) {
  CoefficientStore& store = Of(cinfo);
  store.Charge(
      cinfo, pool_id,
      std::uint64_t{rows} * (std::uint64_t{samples_per_row} * sizeof(JSAMPLE) + sizeof(JSAMPROW)));
  return store.original_.alloc_sarray(cinfo, pool_id, samples_per_row, rows);
}

JBLOCKARRAY CoefficientStore::AllocBlocks(j_common_ptr cinfo, int pool_id,
                                          JDIMENSION blocks_per_row, JDIMENSION rows) {
  CoefficientStore& store = Of(cinfo);
  store.Charge(
      cinfo, pool_id,
      std::uint64_t{rows} * (std::uint64_t{blocks_per_row} * sizeof(JBLOCK) + sizeof(JBLOCKROW)));
  return store.original_.alloc_barray(cinfo, pool_id, blocks_per_row, rows);
}

void CoefficientStore::FreePool(j_common_ptr cinfo, int pool_id) {
  CoefficientStore& store = Of(cinfo);
  store.original_.free_pool(cinfo, pool_id);
  if (pool_id < 0 || pool_id >= JPOOL_NUMPOOLS) return;
  store.budget_.Release(std::exchange(store.pools_[pool_id], 0));
  if (pool_id == JPOOL_IMAGE) store.ReleaseArrays();
}

void CoefficientStore::SelfDestruct(j_common_ptr cinfo) {
  CoefficientStore& store = Of(cinfo);
  store.original_.self_destruct(cinfo);
  for (std::uint64_t& bytes : store.pools_) store.budget_.Release(std::exchange(bytes, 0));
  store.ReleaseArrays();
}

jvirt_barray_ptr CoefficientStore::Request(j_common_ptr cinfo, int, boolean,
                                           JDIMENSION blocks_per_row, JDIMENSION rows, JDIMENSION) {
  CoefficientStore& store = Of(cinfo);
  jvirt_barray_ptr array = nullptr;
  try {
    auto made = std::make_unique<Array>(store.budget_);
    const std::uint64_t scratch =
        std::uint64_t{blocks_per_row} * (sizeof(std::uint64_t) + sizeof(JBLOCK));
    if (made->held.Resize(std::uint64_t{rows} * sizeof(std::vector<unsigned char>) + scratch)) {
      made->blocks_per_row = blocks_per_row;
      made->packed.resize(rows);
      made->scratch.resize(static_cast<std::size_t>(scratch));
      array = made.get();
      store.arrays_.push_back(std::move(made));
    }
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
    bool moved = false;
    try {
      moved = MoveWindow(*array, start_row, rows);
    } catch (const std::bad_alloc&) {
      moved = false;
    }
    if (!moved) Fail(cinfo, JERR_OUT_OF_MEMORY);
  }
  array->window_dirty = array->window_dirty || writable;
  return array->window_rows.data();
}

}  // namespace tz::pictures

#endif
