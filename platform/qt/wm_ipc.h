// A client of the IPC that i3 and sway share: a Unix socket carrying messages of the form
// "i3-ipc", a 32-bit payload length and a 32-bit message type (both in the machine's byte
// order), then the payload. Free of Qt and of X11.
#pragma once

#include <cstdint>
#include <string>

namespace tz::qt::wm_ipc {

constexpr std::uint32_t kRunCommand = 0;

// True for the window managers that speak it: i3, and sway, whose XWayland window manager
// names itself "wlroots wm" (as every wlroots compositor's does).
bool SpeaksIpc(const std::string& manager_name);

// The socket named by SWAYSOCK, else by I3SOCK; empty when neither is set.
std::string SocketFromEnvironment();

// One message as it goes over the socket.
std::string Encode(std::uint32_t type, const std::string& payload);

struct CommandResult {
  bool success = false;
  std::string error;  // why not, when not
};

// What a RUN_COMMAND reply says: every command of it succeeded, or the first error.
CommandResult ParseCommandReply(const std::string& payload);

// Runs a command (criteria and commands, "[id=…] sticky enable") and waits up to `timeout_ms`
// for each step; a socket that cannot be reached or does not answer is a failure.
CommandResult RunCommand(const std::string& socket_path, const std::string& command,
                         int timeout_ms);

}  // namespace tz::qt::wm_ipc
