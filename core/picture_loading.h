// Loading a picture into the frame and fitting the frame to it.
#pragma once

#include <cstdint>

#include "platform/text.h"

namespace tz {

struct PixelSize {
  std::int32_t width = 0;
  std::int32_t height = 0;
  bool operator==(const PixelSize&) const = default;
};

// A picture's size fitted to the screen: unchanged unless it is wider or taller than the
// screen; else shrunk in proportion by the direction that exceeds the screen more (the width
// on a tie), each side rounded to the nearest whole pixel, halves to even.
PixelSize FitToScreen(PixelSize picture, PixelSize screen);

// Lets the user choose a picture, shows it at its own size (shrunk to the screen when larger)
// and fits the frame to it around the window's unchanged top-left corner. A file that exists
// but cannot be decoded is reported, and the frame, its picture and PicturePath stay as they
// were before the command.
void LoadPictureFile();

// The same for the picture at `path`, without the dialog: a file dropped on the frame.
void LoadPictureFrom(const Text& path);

}  // namespace tz
