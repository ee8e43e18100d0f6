// The libFuzzer program of the metafile player, on Qt's offscreen platform.
#include <QGuiApplication>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "tests/fuzz/player/metafile_player_target.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  // Set before the application is built, because Qt chooses its platform plugin there; the 1
  // replaces a value already in the environment.
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // Static, so that it outlives this call and is there for every input.
  static QGuiApplication app(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string failure =
      tz::fuzz::PlayMetafileInput(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!failure.empty()) {
    std::fprintf(stderr, "fuzz target metafile_player: %s\n", failure.c_str());
    std::abort();
  }
  return 0;
}
