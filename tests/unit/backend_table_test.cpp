// A backend that leaves an area out: its calls answer unsupported and say so once; the runtime,
// which cannot be missing, ends the program with a message.
#include "platform/backend.h"

#include <gtest/gtest.h>

#include "platform/dialogs.h"
#include "platform/help.h"
#include "platform/runtime.h"
#include "platform/shell.h"
#include "platform/window_system.h"

namespace tz::testing {
namespace {

class NoAreasTest : public ::testing::Test {
 protected:
  // The connected table is shared by the whole process; the initializer saves it before the body
  // replaces it with an empty one, and the destructor puts it back for later tests.
  NoAreasTest() : previous_(platform::Backend()) { platform::Connect({}); }
  ~NoAreasTest() override { platform::Connect(previous_); }

  platform::BackendTable previous_;
};

TEST_F(NoAreasTest, EachCallAnswersUnsupportedAndEachAreaIsReportedOnce) {
  ::testing::internal::CaptureStderr();
  for (int round = 0; round < 2; ++round) {
    platform::OPENFILENAME ofn;
    EXPECT_EQ(platform::GetOpenFileNameA(ofn), FALSE);
    EXPECT_EQ(platform::GlobalAlloc(0, 16), HGLOBAL{0});
    platform::LPITEMIDLIST pidl = nullptr;
    EXPECT_EQ(platform::SHGetSpecialFolderLocation(0, 0, &pidl), platform::E_NOTIMPL);
    void* object = &pidl;
    EXPECT_EQ(platform::CoCreateInstance({}, nullptr, 0, {}, &object),
              platform::REGDB_E_CLASSNOTREG);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(platform::CheckShortcutName(u"/folder", u"name"), platform::ShortcutNameFault::kNone);
    EXPECT_EQ(platform::SetWindowPos(1, 0, 0, 0, 10, 10, 0), FALSE);
    EXPECT_EQ(platform::FindWindowA("Progman", nullptr), HWND{0});
    EXPECT_EQ(platform::WinHelpA(0, "x.hlp", 0, 0), FALSE);
  }
  const std::string log = ::testing::internal::GetCapturedStderr();
  for (const char* area : {"common dialogs", "shell", "window system", "help"}) {
    const std::string line = std::string("this backend has no ") + area + ";";
    const std::size_t first = log.find(line);
    EXPECT_NE(first, std::string::npos) << area << " in:\n" << log;
    EXPECT_EQ(log.find(line, first + 1), std::string::npos) << area << " twice in:\n" << log;
  }
}

#if GTEST_HAS_DEATH_TEST && !defined(_WIN32)
TEST_F(NoAreasTest, AMissingRuntimeEndsTheProgramSayingSo) {
  EXPECT_DEATH(platform::MsgBox(u"x", 0, u"t"), "no backend connected for the runtime");
}
#endif

}  // namespace
}  // namespace tz::testing
