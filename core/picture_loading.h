// Loading a picture into the frame and fitting the frame to it.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/fit.h"
#include "platform/screen.h"
#include "platform/text.h"

namespace tz {

using platform::PixelSize;

// The size of the monitor that holds a frame's top-left corner (the primary's when none does
// or the corner is unknown): what a picture shown in that frame is fitted to and loaded for.
PixelSize MonitorSizeAt(std::optional<platform::PixelPoint> corner);

// Lets the user choose a picture, shows it at its own size (shrunk to the screen when larger)
// and fits the frame to it around the window's unchanged top-left corner. A file that exists
// but cannot be decoded is reported, and the frame, its picture and PicturePath stay as they
// were before the command.
void LoadPictureFile();

// The same for the picture at `path`, without the dialog: a file dropped on the frame.
void LoadPictureFrom(const Text& path);

}  // namespace tz
