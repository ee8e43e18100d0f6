/*
 * Settles which platform Qt starts on, before the toolkit exists. ReadPlatformFacts gathers the
 * environment, the compositor's socket and the plugin folders into a plain record, and
 * ChoosePlatform decides from that record alone. TakePlatformOption runs before both, as its
 * result is part of the record.
 */
#include "platform/qt/platform_choice.h"

#include <QDir>
#include <QLibraryInfo>
#include <QStringList>
#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace tz::qt {

namespace {

const char* const kNative = "tazel -platform wayland";

// An unset variable and an empty one look the same to the callers; a std::string must not be built
// from null.
std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// Why a native Wayland window cannot be had; empty when it can.
std::string WaylandMissing(const PlatformFacts& facts) {
  // The plugin is tested first, so when both are lacking the message names the package to install.
  if (!facts.wayland_plugin) {
    return "Qt's Wayland platform is not installed (the package qt6-wayland)";
  }
  if (!facts.wayland_display) return "no Wayland compositor runs (WAYLAND_DISPLAY)";
  return {};
}

// The compositor's socket: WAYLAND_SOCKET hands one over, WAYLAND_DISPLAY names it (by default
// wayland-0) in XDG_RUNTIME_DIR, or as an absolute path.
bool WaylandSocketExists() {
  // The variable carries a descriptor that is already open, so there is no path to test.
  if (!Env("WAYLAND_SOCKET").empty()) return true;
  std::string name = Env("WAYLAND_DISPLAY");
  if (name.empty()) name = "wayland-0";
  std::filesystem::path path(name);
  if (path.is_relative()) {
    const std::string runtime = Env("XDG_RUNTIME_DIR");
    if (runtime.empty()) return false;
    path = std::filesystem::path(runtime) / path;
  }
  // With an error code, exists() answers false for a folder it may not read instead of throwing.
  std::error_code error;
  return std::filesystem::exists(path, error);
}

// Where Qt looks for its platform plugins: its own folder and the ones the environment adds.
bool WaylandPluginInstalled() {
  QStringList folders{QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms")};
  for (const QString& folder :
       qEnvironmentVariable("QT_PLUGIN_PATH").split(QDir::listSeparator(), Qt::SkipEmptyParts)) {
    folders << folder + QStringLiteral("/platforms");
  }
  // This variable names the folder of platform plugins itself, so no "/platforms" is added.
  const QString own = qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH");
  if (!own.isEmpty()) folders << own;
  for (const QString& folder : folders) {
    if (!QDir(folder).entryList({QStringLiteral("libqwayland*")}, QDir::Files).isEmpty()) {
      return true;
    }
  }
  return false;
}

}  // namespace

bool NamesWayland(const std::string& platforms) {
  std::istringstream list(platforms);
  std::string name;
  while (std::getline(list, name, ';')) {
    // A prefix is enough: "wayland-egl" counts, and so does "xcb;wayland", whose second name
    // matches.
    if (name.rfind("wayland", 0) == 0) return true;
  }
  return false;
}

PlatformChoice ChoosePlatform(const PlatformFacts& facts) {
  // An explicit request never falls back to another platform: it is followed or it fails, even
  // where an X display exists.
  if (!facts.asked_platform.empty()) {
    if (NamesWayland(facts.asked_platform) && !WaylandMissing(facts).empty()) {
      return {{}, {}, "cannot open a native Wayland window: " + WaylandMissing(facts)};
    }
    return {facts.asked_platform, {}, {}};
  }
  const std::string& session = facts.session_platform;
  // X is chosen here without looking at x_display; Run's XDisplayOpens reports a display that
  // cannot be opened.
  if (session.empty()) return {"xcb", {}, {}};
  if (!NamesWayland(session)) return {session, {}, {}};
  if (facts.x_display) {
    return {"xcb",
            "QT_QPA_PLATFORM=" + session +
                " asks for Wayland; the frame runs through XWayland all the same, because its "
                "place, its layer and its workspaces need X11 (" +
                kNative + " gives a native Wayland window)",
            {}};
  }
  // Reached only when the session names Wayland and DISPLAY is empty, so Wayland is the last
  // resort.
  if (const std::string missing = WaylandMissing(facts); !missing.empty()) {
    return {{}, {}, "cannot start: there is no X display, and " + missing};
  }
  return {session, {}, {}};
}

// {"-platform", "wayland", "a"} returns "wayland" and leaves {"a"}. A lone "-platform" stays in
// the list. The name is copied before erase, which destroys it.
std::string TakePlatformOption(std::vector<std::string>& arguments) {
  if (arguments.size() < 2 || arguments[0] != "-platform") return {};
  std::string platform = arguments[1];
  arguments.erase(arguments.begin(), arguments.begin() + 2);
  return platform;
}

// Must run before PrepareEnvironment overwrites QT_QPA_PLATFORM, or the choice would be read back
// as the session's wish.
PlatformFacts ReadPlatformFacts(const std::string& asked_platform) {
  PlatformFacts facts;
  facts.session_platform = Env("QT_QPA_PLATFORM");
  facts.asked_platform = asked_platform;
  facts.x_display = !Env("DISPLAY").empty();
  facts.wayland_display = WaylandSocketExists();
  facts.wayland_plugin = WaylandPluginInstalled();
  return facts;
}

}  // namespace tz::qt
