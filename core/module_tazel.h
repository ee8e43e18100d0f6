// The program's shared state, set up by Main and read by every command, and the program's entry
// and exit.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/text.h"

namespace tz {

class cComDlg;
class cForm;
class Form_TAZEL;

// The program's folder, without a trailing separator (empty at the root of the file system).
extern Text AppDir;
// The folder of the frame data files: AppDir when the user can write it, else the user's own
// data folder (core/data_folder.h).
extern Text DataDir;
// The frame window's outer width less its client width, in twips; serves both directions.
extern std::int32_t BorderTwips;
// Twips per device pixel, as the screen's logical dpi gives them (1440 / dpi): whole at 96, 120
// and 144 dpi, 7.5 at 192 dpi, and kept so, since a rounded value would size every pixel wrong.
extern float TwipsPerPixelX;
extern float TwipsPerPixelY;
// The primary monitor's size in pixels.
extern std::int32_t ScreenPixelsX;
extern std::int32_t ScreenPixelsY;
// The frame's picture file; empty at start and after a cancelled picture dialog.
extern Text PicturePath;
// The current frame data file, its full path and its name alone.
extern Text DataFilePath;
extern Text DataFileName;

extern std::unique_ptr<cComDlg> ComDlg;
extern std::unique_ptr<cForm> FormTool;

// The loaded frame window, Form_TAZEL's one instance.
extern std::unique_ptr<Form_TAZEL> FrameWindow;

// The program's entry: loads the frame window, fills the shared state, and restores the frame
// named on the command line or shows the default frame.
void Main();
// The one orderly way out: closes help, releases the shared objects, unloads the frame window
// and ends the program.
void ExitProgram();

}  // namespace tz
