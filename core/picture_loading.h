#pragma once

namespace tz {

// Lets the user choose a picture, shows it at its own size (shrunk to the screen when larger)
// and fits the frame to it around the window's unchanged top-left corner.
void LoadPictureFile();

}  // namespace tz
