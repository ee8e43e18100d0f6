// Every test starts in the UTF-8 code page, whatever the machine's locale or ANSI code page;
// tests of another code page choose it themselves.
#include <gtest/gtest.h>

#include "platform/text.h"

namespace tz::testing {
namespace {

class Utf8CodePage : public ::testing::Environment {
 public:
  void SetUp() override { text::SetCodePage("UTF-8"); }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new Utf8CodePage);

}  // namespace
}  // namespace tz::testing
