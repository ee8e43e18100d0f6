// Blocks of global memory by handle, for the backends that have no system heap of that kind.
#pragma once

#include <cstddef>
#include <map>
#include <vector>

#include "platform/types.h"

namespace tz::platform {

class GlobalHeap {
 public:
  // A new block, zero-filled (as with GMEM_ZEROINIT, whatever the flags); 0 for no bytes.
  HGLOBAL Alloc(std::size_t bytes);
  // The block's address, null for an unknown handle. A lock count is kept as the system does.
  void* Lock(HGLOBAL memory);
  // True while the block stays locked.
  BOOL Unlock(HGLOBAL memory);
  // Releases the block: 0 on success, the handle itself when it is unknown.
  HGLOBAL Free(HGLOBAL memory);
  std::size_t BlocksHeld() const { return blocks_.size(); }

 private:
  struct Block {
    std::vector<unsigned char> bytes;
    int locks = 0;
  };
  std::map<HGLOBAL, Block> blocks_;
  HGLOBAL next_ = 0x1000;
};

}  // namespace tz::platform
