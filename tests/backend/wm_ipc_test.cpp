// The i3/sway IPC client against a small server on a Unix socket: the bytes of the command it
// sends, and what it makes of a success, a refusal, silence and a missing socket.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <thread>

#include "platform/qt/wm_ipc.h"

namespace tz::testing {
namespace {

using qt::wm_ipc::RunCommand;

// Listens on a socket in a fresh folder; answers one connection with `reply` (none when empty)
// after reading one message, which it keeps.
class FakeManager {
 public:
  explicit FakeManager(std::string reply) : reply_(std::move(reply)) {
    char folder[] = "/tmp/tazel-ipc-XXXXXX";
    folder_ = mkdtemp(folder);
    path_ = folder_ + "/ipc.sock";
    listener_ = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, path_.c_str());
    EXPECT_EQ(bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    EXPECT_EQ(listen(listener_, 1), 0);
    thread_ = std::thread([this] { Serve(); });
  }
  ~FakeManager() {
    thread_.join();
    close(listener_);
    unlink(path_.c_str());
    rmdir(folder_.c_str());
  }

  const std::string& path() const { return path_; }
  const std::string& received() const { return received_; }

 private:
  void Serve() {
    const int client = accept(listener_, nullptr, nullptr);
    if (client < 0) return;
    char header[14];
    if (recv(client, header, sizeof header, MSG_WAITALL) == sizeof header) {
      std::uint32_t length = 0;
      std::memcpy(&length, header + 6, 4);
      std::string payload(length, '\0');
      recv(client, payload.data(), length, MSG_WAITALL);
      received_ = std::string(header, sizeof header) + payload;
      if (!reply_.empty()) {
        const std::string answer = qt::wm_ipc::Encode(qt::wm_ipc::kRunCommand, reply_);
        send(client, answer.data(), answer.size(), 0);
      }
    }
    // A silent manager keeps the connection open until the client gives up.
    char rest;
    recv(client, &rest, 1, 0);
    close(client);
  }

  std::string reply_, folder_, path_, received_;
  int listener_ = -1;
  std::thread thread_;
};

TEST(WmIpcTest, SendsTheCommandAsOneRunCommandMessage) {
  const std::string command = "[id=4194310] floating enable, sticky enable";
  std::string received;
  {
    FakeManager manager(R"([ { "success": true }, { "success": true } ])");
    const auto result = RunCommand(manager.path(), command, 2000);
    EXPECT_TRUE(result.success) << result.error;
    received = manager.received();
  }
  std::string expected = "i3-ipc";
  const std::uint32_t length = command.size(), type = 0;
  expected.append(reinterpret_cast<const char*>(&length), 4);
  expected.append(reinterpret_cast<const char*>(&type), 4);
  EXPECT_EQ(received, expected + command);
}

TEST(WmIpcTest, RefusalsSilenceAndMissingSocketsFail) {
  {
    FakeManager manager(R"([{"success":true},{"success":false,"error":"No matching \"node\""}])");
    const auto result = RunCommand(manager.path(), "[id=1] sticky enable", 2000);
    EXPECT_FALSE(result.success);
    EXPECT_EQ(result.error, "No matching \"node\"");
  }
  {
    FakeManager manager("");
    EXPECT_FALSE(RunCommand(manager.path(), "[id=1] sticky enable", 200).success);
  }
  const auto missing = RunCommand("/nonexistent/ipc.sock", "nop", 200);
  EXPECT_FALSE(missing.success);
  EXPECT_NE(missing.error.find("/nonexistent/ipc.sock"), std::string::npos) << missing.error;
}

}  // namespace
}  // namespace tz::testing
