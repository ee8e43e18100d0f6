#pragma once

#include <memory>
#include <string>

#include "platform/qt/picture_prefetch.h"
#include "platform/runtime.h"

namespace tz::qt {

class QtScreen : public platform::ScreenInfo {
 public:
  QtScreen();
  forms::Twips Width() const override { return width_pixels_ * twips_per_pixel_; }
  forms::Twips Height() const override { return height_pixels_ * twips_per_pixel_; }
  float TwipsPerPixelX() const override { return twips_per_pixel_; }
  float TwipsPerPixelY() const override { return twips_per_pixel_; }
  // Qt's screens as they stand now, the primary first.
  std::vector<platform::PixelRect> Monitors() const override;

 private:
  int width_pixels_;
  int height_pixels_;
  float twips_per_pixel_;
};

// The folder of the running executable, as AppPath gives it; it needs no toolkit.
Text ExecutableFolder();

class QtRuntime : public platform::Runtime {
 public:
  // `command_line` is the text after the program's name, in the system code page.
  explicit QtRuntime(std::string command_line) : command_line_(std::move(command_line)) {}

  const platform::ScreenInfo& Screen() const override { return screen_; }
  int MousePointer() const override { return pointer_; }
  void SetMousePointer(int pointer) override;
  Text AppPath() const override;
  HINSTANCE AppInstance() const override { return 0; }
  void SetAppHelpFile(const Text& path) override { help_file_ = path; }
  Text CommandLine() const override;
  int MsgBox(const Text& prompt, int style, const Text& title) override;
  void DoEvents() override;
  void End() override;
  platform::PictureRef LoadPicture(const Text& path, platform::PixelSize bound) override;
  platform::PictureRef LoadPictureData(std::string_view bytes, platform::PixelSize bound) override;

  bool Ended() const { return ended_; }
  // The start's first picture, being decoded ahead; LoadPicture asks for it at its first call
  // only, and a null one drops it (after Main, waiting for the worker if it still runs).
  void SetPrefetch(std::unique_ptr<PicturePrefetch> prefetch) { prefetch_ = std::move(prefetch); }

 private:
  QtScreen screen_;
  std::string command_line_;
  Text help_file_;
  int pointer_ = platform::vbDefault;
  bool ended_ = false;
  std::unique_ptr<PicturePrefetch> prefetch_;
};

}  // namespace tz::qt
