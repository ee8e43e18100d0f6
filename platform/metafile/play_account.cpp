#include "platform/metafile/play_account.h"

namespace tz::metafile {

bool PlayAccount::Spend(std::uint64_t work) {
  if (stopped_ || work > work_left_) {
    stopped_ = true;
    return false;
  }
  work_left_ -= work;
  return true;
}

bool PlayAccount::Hold(std::uint64_t bytes) {
  if (!Fits(bytes)) return false;
  memory_left_ -= bytes;
  return true;
}

bool PlayAccount::Fits(std::uint64_t bytes) {
  if (stopped_ || bytes > memory_left_) stopped_ = true;
  return !stopped_;
}

}  // namespace tz::metafile
