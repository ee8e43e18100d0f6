// A started program on the fake backend, with its own temporary folder.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "core/module_tazel.h"
#include "platform/fake/fake_backend.h"
#include "window/form_tazel.h"

namespace tz::testing {

// A path written with "/" as the system writes it (the separator of Windows there).
Text Native(std::u16string_view path);
std::string NativeBytes(std::string_view path);

class ProgramTest : public ::testing::Test {
 protected:
  ProgramTest();
  ~ProgramTest() override;

  // Runs Main on the fake backend.
  void Start();
  Form_TAZEL& Frame() { return *FrameWindow; }
  // The frame's client area in pixels.
  int ClientWidthPixels() { return static_cast<int>(Frame().ScaleWidth()) / TwipsPerPixelX; }
  int ClientHeightPixels() { return static_cast<int>(Frame().ScaleHeight()) / TwipsPerPixelY; }
  // Pixels of a twips value at the fake screen's 15 twips per pixel.
  static int Pixels(float twips) { return static_cast<int>(twips) / 15; }

  Text start_folder_;
  std::filesystem::path temp_dir_;
  fake::FakeBackend fake_;
};

}  // namespace tz::testing
