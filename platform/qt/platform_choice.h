// Which Qt platform the program starts on, from what the session and the command line ask for
// and what the machine offers. Free of Qt, so that the choice is tested on its own.
#pragma once

#include <string>
#include <vector>

namespace tz::qt {

// What the session asks for and what there is to start on.
struct PlatformFacts {
  std::string session_platform;  // QT_QPA_PLATFORM as the session set it; empty when unset
  std::string asked_platform;    // the platform that Tazel's own `-platform NAME` names, or empty
  bool x_display = false;        // DISPLAY names an X display
  bool wayland_display = false;  // a Wayland compositor's socket is there
  bool wayland_plugin = false;   // Qt's Wayland platform (qt6-wayland) is installed
};

struct PlatformChoice {
  std::string platform;  // what QT_QPA_PLATFORM is set to for the toolkit
  std::string notice;    // said once on stderr; empty for nothing to say
  std::string failure;   // when not empty: the one line said before exiting with status 1
};

// X11 unless asked otherwise: every feature of a frame (its place, its layer, its workspaces)
// needs X11, which a Wayland session offers through XWayland. A session's wish for Wayland
// gives way to an X display; Tazel's own `-platform` is followed as given.
PlatformChoice ChoosePlatform(const PlatformFacts& facts);

// True when a platform list such as "wayland;xcb" names one of Qt's Wayland platforms.
bool NamesWayland(const std::string& platforms);

// Takes a leading `-platform NAME` out of the arguments after the program's name and returns
// NAME; empty, and the arguments unchanged, when they do not begin with it.
std::string TakePlatformOption(std::vector<std::string>& arguments);

// The facts of this process: its environment, the toolkit's plugins and the compositor's socket.
PlatformFacts ReadPlatformFacts(const std::string& asked_platform);

}  // namespace tz::qt
