#pragma once

#include <vector>

#include "platform/runtime.h"
#include "platform/win32/win32_sdk.h"

namespace tz::win32 {

// The screen-wide mouse pointer that the windows show while they have the mouse.
int CurrentMousePointer();

class Win32Screen : public tz::platform::ScreenInfo {
 public:
  Win32Screen();
  // With width_ at 1920 and 15 twips per pixel this gives 28800.
  tz::forms::Twips Width() const override { return width_ * twips_per_pixel_x_; }
  tz::forms::Twips Height() const override { return height_ * twips_per_pixel_y_; }
  float TwipsPerPixelX() const override { return twips_per_pixel_x_; }
  float TwipsPerPixelY() const override { return twips_per_pixel_y_; }
  // The system's monitors as they stand now, the primary first.
  std::vector<tz::platform::PixelRect> Monitors() const override;

 private:
  int width_, height_;
  float twips_per_pixel_x_, twips_per_pixel_y_;
};

class Win32Runtime : public tz::platform::Runtime {
 public:
  const tz::platform::ScreenInfo& Screen() const override { return screen_; }
  int MousePointer() const override { return CurrentMousePointer(); }
  void SetMousePointer(int pointer) override;
  tz::Text AppPath() const override;
  tz::HINSTANCE AppInstance() const override;
  void SetAppHelpFile(const tz::Text& path) override { help_file_ = path; }
  tz::Text CommandLine() const override;
  int MsgBox(const tz::Text& prompt, int style, const tz::Text& title) override;
  void DoEvents() override;
  void End() override;
  tz::platform::PictureRef LoadPicture(const tz::Text& path,
                                       tz::platform::PixelSize bound) override;
  tz::platform::PictureRef LoadPictureData(std::string_view bytes,
                                           tz::platform::PixelSize bound) override;

  bool Ended() const { return ended_; }

 private:
  Win32Screen screen_;
  tz::Text help_file_;
  bool ended_ = false;
};

}  // namespace tz::win32
