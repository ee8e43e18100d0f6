/*
 * Sends a command to an i3-style window manager over a Unix stream socket and turns the reply into
 * success or an error text. RunCommand opens a connection of its own for each call, writes the
 * message that Encode builds, reads the fixed-size header and then as many payload bytes as it
 * announces, and leaves the verdict to ParseCommandReply. No state is kept between calls, and a
 * step that fails ends the exchange with a text saying which.
 */
#include "platform/qt/wm_ipc.h"

#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace tz::qt::wm_ipc {

namespace {

constexpr char kMagic[] = "i3-ipc";
// The array's terminating null is not part of the message: 7 - 1 = 6 bytes of magic, and so a
// header of 6 + 2 * 4 = 14 bytes.
constexpr std::size_t kMagicSize = sizeof(kMagic) - 1;
constexpr std::size_t kHeaderSize = kMagicSize + 2 * sizeof(std::uint32_t);
// Replies to one command are a few dozen bytes; anything far larger is not an answer.
constexpr std::uint32_t kLargestReply = 1 << 20;

// Owns the descriptor, so that each early return of RunCommand closes it. A copy would close the
// same number twice.
class Socket {
 public:
  explicit Socket(int fd) : fd_(fd) {}
  ~Socket() {
    if (fd_ >= 0) close(fd_);
  }
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

// A send may take only part of the data, so the loop goes on from `done`. MSG_NOSIGNAL makes a
// peer that has hung up an error here instead of a SIGPIPE that would end the program.
bool WriteAll(int fd, const std::string& data) {
  std::size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = send(fd, data.data() + done, data.size() - done, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// A stream keeps no message boundaries, so a reply may come in pieces. A recv of 0 means that the
// peer closed before `size` bytes came.
bool ReadAll(int fd, char* data, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = recv(fd, data + done, size - done, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

CommandResult Failure(const std::string& why) {
  return {false, why};
}

// The text of the first "error" member, unescaped only as far as quotes and backslashes.
std::string FirstError(const std::string& payload) {
  const std::string key = "\"error\"";
  std::size_t at = payload.find(key);
  if (at == std::string::npos) return "the window manager refused the command";
  // Searching from the colon passes over the key's own quotes: in "error":"bad" the colon is 7
  // past the key's start and the text begins at 9.
  at = payload.find('"', payload.find(':', at + key.size()));
  std::string text;
  for (std::size_t i = at + 1; at != std::string::npos && i < payload.size(); ++i) {
    if (payload[i] == '"') break;
    if (payload[i] == '\\' && i + 1 < payload.size()) ++i;
    text += payload[i];
  }
  return text;
}

}  // namespace

bool SpeaksIpc(const std::string& manager_name) {
  return manager_name == "i3" || manager_name == "wlroots wm";
}

std::string SocketFromEnvironment() {
  for (const char* name : {"SWAYSOCK", "I3SOCK"}) {
    // A variable that is set but empty counts as unset, so an empty SWAYSOCK still lets I3SOCK
    // decide.
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return value;
  }
  return {};
}

std::string Encode(std::uint32_t type, const std::string& payload) {
  const auto length = static_cast<std::uint32_t>(payload.size());
  std::string message(kMagic, kMagicSize);
  message.append(reinterpret_cast<const char*>(&length), sizeof length);
  message.append(reinterpret_cast<const char*>(&type), sizeof type);
  return message + payload;
}

CommandResult ParseCommandReply(const std::string& payload) {
  // Without blanks, one search finds the member however the reply is spaced. The error text is cut
  // from the untouched payload, as this copy has lost its spaces.
  std::string compact;
  for (char c : payload) {
    if (c != ' ' && c != '\n' && c != '\t' && c != '\r') compact += c;
  }
  // Failure is looked for first: a reply to two commands with one true and one false is a failure
  // as a whole.
  if (compact.find("\"success\":false") != std::string::npos) {
    return Failure(FirstError(payload));
  }
  if (compact.find("\"success\":true") == std::string::npos) {
    return Failure("the window manager's reply says no success: " + payload.substr(0, 200));
  }
  return {true, {}};
}

CommandResult RunCommand(const std::string& socket_path, const std::string& command,
                         int timeout_ms) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (socket_path.empty() || socket_path.size() >= sizeof address.sun_path) {
    return Failure("no usable IPC socket path");
  }
  std::memcpy(address.sun_path, socket_path.data(), socket_path.size());
  Socket socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (socket.fd() < 0) return Failure(std::strerror(errno));
  // 1500 ms become 1 s and 500000 µs. The limits go on before connect, which on Linux heeds the
  // send timeout too.
  const timeval timeout{timeout_ms / 1000, (timeout_ms % 1000) * 1000};
  setsockopt(socket.fd(), SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  setsockopt(socket.fd(), SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
  if (connect(socket.fd(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    return Failure(socket_path + ": " + std::strerror(errno));
  }
  if (!WriteAll(socket.fd(), Encode(kRunCommand, command))) {
    return Failure("the window manager did not take the command");
  }
  char header[kHeaderSize];
  if (!ReadAll(socket.fd(), header, sizeof header) ||
      std::memcmp(header, kMagic, kMagicSize) != 0) {
    return Failure("the window manager gave no answer");
  }
  std::uint32_t length = 0, type = 0;
  std::memcpy(&length, header + kMagicSize, sizeof length);
  std::memcpy(&type, header + kMagicSize + sizeof length, sizeof type);
  // The length is checked before it sizes the buffer.
  if (type != kRunCommand || length > kLargestReply) {
    return Failure("the window manager answered something else");
  }
  std::string payload(length, '\0');
  if (!ReadAll(socket.fd(), payload.data(), length)) {
    return Failure("the window manager's answer was cut short");
  }
  return ParseCommandReply(payload);
}

}  // namespace tz::qt::wm_ipc
