// Faults while saving a frame data file: a read-only folder or file, a full disk, the process
// killed in the middle of a save. The old file is intact every time, and the user is told
// whenever the save did not happen. The faults run in child processes: as an unprivileged user
// (root passes every permission check), in a private mount namespace for the tiny filesystem.
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <thread>

#include "core/frame_data.h"
#include "fixture.h"
#include "picture_files.h"
#include "platform/runtime.h"
#include "platform/text.h"

namespace tz::testing {
namespace {

namespace fs = std::filesystem;

const Text kFailed = u"データの保存に失敗しました。";
const std::string kOld = "old frame data\r\n";

// What a child process reports back, or why it could not run its part.
struct ChildReport {
  bool ran = false;
  std::string text;
};

// Runs `body` in a child process and returns what it returned. `prepare` runs first in the
// child; a non-empty answer from it is the reason the child could not run (the test skips).
ChildReport RunInChild(const std::function<std::string()>& prepare,
                       const std::function<std::string()>& body) {
  int fds[2];
  if (pipe(fds) != 0) return {false, "no pipe"};
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    const std::string why = prepare();
    const std::string out = why.empty() ? "+" + body() : "-" + why;
    (void)!write(fds[1], out.data(), out.size());
    _exit(0);  // no test framework or backend teardown in the child
  }
  close(fds[1]);
  std::string out;
  char buffer[512];
  for (ssize_t got; (got = read(fds[0], buffer, sizeof buffer)) > 0;) out.append(buffer, got);
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (out.empty()) return {false, "the child ended without a report"};
  return {out[0] == '+', out.substr(1)};
}

// Drops root to the user nobody; nothing to do for any other user.
std::string BecomeUnprivileged() {
  if (geteuid() != 0) return {};
  const passwd* nobody = getpwnam("nobody");
  if (nobody == nullptr) return "no user nobody to run as";
  if (setgroups(0, nullptr) != 0 || setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0)
    return "cannot drop root to nobody";
  return {};
}

// A private mount namespace (a user namespace too when not root) with a tiny tmpfs on `folder`.
std::string MountTinyFilesystem(const std::string& folder, int kilobytes) {
  const uid_t uid = geteuid();
  const gid_t gid = getegid();
  if (unshare(uid == 0 ? CLONE_NEWNS : CLONE_NEWUSER | CLONE_NEWNS) != 0)
    return "no private mount namespace (" + std::string(strerror(errno)) + ")";
  if (uid != 0) {
    std::ofstream("/proc/self/setgroups") << "deny";
    std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
    std::ofstream("/proc/self/gid_map") << "0 " << gid << " 1";
  }
  // Private first, so that the mount never reaches the rest of the system.
  if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
    return "cannot make the mounts private";
  const std::string options = "size=" + std::to_string(kilobytes) + "k";
  if (mount("tazel-test", folder.c_str(), "tmpfs", 0, options.c_str()) != 0)
    return "cannot mount a tmpfs (" + std::string(strerror(errno)) + ")";
  return {};
}

class SaveFaultsTest : public ProgramTest {
 protected:
  void SetUp() override {
    Start();
    PicturePath = u"/pictures/p.bmp";
    // An unprivileged child must reach the folders below.
    fs::permissions(temp_dir_, fs::perms::all);
  }

  std::string PathOf(const std::string& name) const { return (temp_dir_ / name).string(); }
  void Write(const std::string& name, std::string_view bytes, fs::perms mode) const {
    std::ofstream(PathOf(name), std::ios::binary).write(bytes.data(), std::ssize(bytes));
    fs::permissions(PathOf(name), mode);
  }
  std::string ReadBack(const std::string& name) const {
    std::ifstream file(PathOf(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  }
  std::vector<std::string> Names(const std::string& folder) const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(PathOf(folder)))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  // Saves to `name` as the menu does, answering Yes and choosing `name` in the save dialog;
  // returns the messages shown after the question.
  std::string Save(const std::string& name) {
    fake_.message_boxes.clear();
    fake_.message_box_answers.push_back(platform::vbYes);
    fake_.dialogs.files.push_back(text::FromUtf8(PathOf(name)));
    SaveFrameData();
    std::string shown;
    for (std::size_t i = 1; i < fake_.message_boxes.size(); ++i)
      shown += text::ToUtf8(fake_.message_boxes[i].prompt) + ";";
    return shown;
  }
};

TEST_F(SaveFaultsTest, ReadOnlyFolderOrFileKeepsTheOldFileAndSaysSo) {
  const std::string failed = text::ToUtf8(kFailed) + ";";
  const struct {
    const char* what;
    fs::perms folder_mode;
    std::optional<fs::perms> file_mode;  // none: no old file
  } cases[] = {
      {"read-only folder, writable old file", fs::perms(0555), fs::perms(0666)},
      {"read-only folder, no old file", fs::perms(0555), std::nullopt},
      {"read-only old file in a writable folder", fs::perms(0777), fs::perms(0444)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(PathOf("frames"));
    fs::create_directory(PathOf("frames"));
    if (c.file_mode) Write("frames/TData01.tzd", kOld, *c.file_mode);
    fs::permissions(PathOf("frames"), c.folder_mode);
    const ChildReport report =
        RunInChild(BecomeUnprivileged, [&] { return Save("frames/TData01.tzd"); });
    fs::permissions(PathOf("frames"), fs::perms::all);
    if (!report.ran) GTEST_SKIP() << report.text;
    EXPECT_EQ(report.text, failed);
    if (c.file_mode) {
      EXPECT_EQ(ReadBack("frames/TData01.tzd"), kOld);
      EXPECT_EQ(fs::status(PathOf("frames/TData01.tzd")).permissions(), *c.file_mode);
    }
    EXPECT_EQ(Names("frames"),
              c.file_mode ? std::vector<std::string>{"TData01.tzd"} : std::vector<std::string>{})
        << "nothing half-written is left";
  }
}

// A filesystem that is full: the new file cannot be written whole, so the old one stays.
TEST_F(SaveFaultsTest, FullDiskKeepsTheOldFileAndSaysSo) {
  fs::create_directory(PathOf("disk"));
  const std::string disk = PathOf("disk");
  const ChildReport report =
      RunInChild([&] { return MountTinyFilesystem(disk, 16); },
                 [&] {
                   Write("disk/TData01.tzd", kOld, fs::perms(0644));
                   // Fill what is left, then save over the old file.
                   std::ofstream filler(disk + "/filler", std::ios::binary);
                   const std::string block(1024, 'f');
                   while (filler.write(block.data(), std::ssize(block)) && filler.flush()) {
                   }
                   filler.close();
                   const std::string shown = Save("disk/TData01.tzd");
                   std::string names;
                   for (const auto& entry : fs::directory_iterator(disk))
                     names += entry.path().filename().string() + " ";
                   return shown + "|" + ReadBack("disk/TData01.tzd") + "|" + names;
                 });
  if (!report.ran) GTEST_SKIP() << report.text;
  // The directory listing is in the system's order; both orders are the same two files.
  const std::string expected = text::ToUtf8(kFailed) + ";|" + kOld + "|";
  ASSERT_EQ(report.text.substr(0, expected.size()), expected) << report.text;
  const std::string names = report.text.substr(expected.size());
  EXPECT_TRUE(names == "TData01.tzd filler " || names == "filler TData01.tzd ") << names;
}

// The process killed at any moment of a save: the file is always the old one or a new one
// whole, never a mixture or a cut one.
TEST_F(SaveFaultsTest, KilledSaveLeavesAWholeFile) {
  Write("p.bmp", BmpFile(Pattern(10, 10, {0x336699}), {.bits = 1}), fs::perms(0644));
  PicturePath = text::FromUtf8(PathOf("p.bmp"));
  Frame().Pic_Back(0).SetBackColor(0);
  Save("TData01.tzd");
  const std::string first = ReadBack("TData01.tzd");
  // Each save differs only in its colour, the one digit of line 4: "0" to "9".
  std::string::size_type colour_at = 0;
  for (int line = 0; line < 3; ++line) colour_at = first.find("\r\n", colour_at) + 2;
  ASSERT_EQ(first.substr(colour_at, 3), "0\r\n");
  auto version = [&](int colour) {
    std::string bytes = first;
    bytes[colour_at] = static_cast<char>('0' + colour);
    return bytes;
  };

  std::mt19937 random(7);
  for (int round = 0; round < 40; ++round) {
    const pid_t pid = fork();
    if (pid == 0) {
      for (int i = 0;; ++i) {
        Frame().Pic_Back(0).SetBackColor(i % 10);
        Save("TData01.tzd");
      }
    }
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 20000));
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    const std::string now = ReadBack("TData01.tzd");
    bool whole = false;
    for (int colour = 0; colour < 10; ++colour) whole = whole || now == version(colour);
    ASSERT_TRUE(whole) << "round " << round << ":\n" << now;
  }
  // A save cut short may leave its temporary file; it is never taken for a data file.
  DataFilePath = text::FromUtf8(PathOf("TData01.tzd"));
  fake_.message_boxes.clear();
  EXPECT_TRUE(LoadFrameData(0));
  EXPECT_TRUE(fake_.message_boxes.empty());
  fake_.dialogs.save_dialogs.clear();
  Save("TData02.tzd");
  const std::string& proposal = fake_.dialogs.save_dialogs.at(0).lpstrFile;
  EXPECT_EQ(proposal.substr(0, proposal.find('\0')), PathOf("TData02.tzd"));
}

}  // namespace
}  // namespace tz::testing
