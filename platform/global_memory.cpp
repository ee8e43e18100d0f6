/*
 * Keeps zero-filled blocks in a map under generated handles, with a lock count for each.
 */
#include "platform/global_memory.h"

namespace tz::platform {

HGLOBAL GlobalHeap::Alloc(std::size_t bytes) {
  if (bytes == 0) return 0;
  const HGLOBAL handle = next_;
  next_ += 0x10;
  blocks_[handle].bytes.assign(bytes, 0);
  return handle;
}

void* GlobalHeap::Lock(HGLOBAL memory) {
  auto it = blocks_.find(memory);
  if (it == blocks_.end()) return nullptr;
  ++it->second.locks;
  return it->second.bytes.data();
}

BOOL GlobalHeap::Unlock(HGLOBAL memory) {
  auto it = blocks_.find(memory);
  if (it == blocks_.end() || it->second.locks == 0) return FALSE;
  // After two locks, the first Unlock returns TRUE and the second FALSE, as does unlocking an
  // unlocked block.
  return --it->second.locks > 0 ? TRUE : FALSE;
}

HGLOBAL GlobalHeap::Free(HGLOBAL memory) {
  return blocks_.erase(memory) == 1 ? 0 : memory;
}

}  // namespace tz::platform
