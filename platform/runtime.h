// The forms runtime's services besides forms: the screen, the application, message boxes, the
// mouse pointer, pending events, pictures and the end of the program.
//
// How each backend gives a call its effect (the fake records and answers from its script):
//
// | the logic calls    | Qt (qt_runtime.cpp)        | Win32 (win32_runtime.cpp) | fake            |
// | ------------------ | -------------------------- | ------------------------- | --------------- |
// | Screen() Width,    | the primary QScreen; 1440  | SM_CXSCREEN, SM_CYSCREEN; | the script's    |
// |   Height, TwipsPer | / its logical dpi          | 1440 / LOGPIXELSX,        |                 |
// |   PixelX, Y        | (Xft.dpi: Qt scales no     | LOGPIXELSY                |                 |
// |                    | window)                    |                           |                 |
// | Screen() Monitors  | Qt's screens, the primary  | EnumDisplayMonitors, the  | the script's    |
// |                    | first                      | primary first             |                 |
// | SetMousePointer    | Qt's override cursor, the  | SetCursor IDC_WAIT        | each pointer    |
// |   vbHourglass      | wait cursor                | (IDC_ARROW for vbDefault) | recorded        |
// | AppPath            | the folder of              | GetModuleFileNameW's      | the script's    |
// |                    | /proc/self/exe             | folder, a drive's root    |                 |
// |                    |                            | with its backslash        |                 |
// | AppPathWritable,   | the system layer's answers | the same                  | the script's    |
// |   UserDataPath     | (platform/data_folders.h)  |                           |                 |
// | AppInstance        | 0                          | GetModuleHandleW(null)    | 0x400000        |
// | CommandLine        | the arguments joined, as   | GetCommandLineW after the | the script's    |
// |                    | file-name bytes            | program's name            |                 |
// | MsgBox             | a QMessageBox of the       | MessageBoxW over the      | recorded; the   |
// |                    | style's icon, buttons and  | active window             | next scripted   |
// |                    | default; vbSystemModal     |                           | answer, else    |
// |                    | above all windows          |                           | vbOK            |
// | DoEvents           | posted and pending events  | PeekMessageW until none,  | counted         |
// |                    | handled once               | the dialogs' keys to the  |                 |
// |                    |                            | dialogs; WM_QUIT posted   |                 |
// |                    |                            | anew                      |                 |
// | End                | every window hidden, the   | PostQuitMessage(0)        | recorded        |
// |                    | event loop left            |                           |                 |
// | LoadPicture,       | the shared decoders        | the shared decoders, the  | the shared      |
// |   LoadPictureData  | (platform/pictures/),      | system's own (OLE) for    | decoders; the   |
// |                    | fitted to the bound as     | the formats they do not   | bound recorded, |
// |                    | they decode; the start's   | take; fitted to the bound | only the size   |
// |                    | first picture decoded      |                           | kept            |
// |                    | ahead                      |                           |                 |
#pragma once

#include <string_view>

#include "platform/fit.h"
#include "platform/forms/picture.h"
#include "platform/screen.h"
#include "platform/text.h"
#include "platform/types.h"

namespace tz::platform {

using forms::PictureRef;
using forms::Twips;

// The screen: the primary monitor's size, the twips per pixel, and every monitor of the desktop.
class ScreenInfo {
 public:
  virtual ~ScreenInfo() = default;
  // The primary monitor's width and height.
  virtual Twips Width() const = 0;
  virtual Twips Height() const = 0;
  virtual float TwipsPerPixelX() const = 0;
  virtual float TwipsPerPixelY() const = 0;
  // Every monitor, the primary first. A backend that knows only one screen gives the primary's
  // size at 0, 0.
  virtual std::vector<PixelRect> Monitors() const;
};

// Mouse pointers of the screen.
constexpr int vbDefault = 0;
constexpr int vbHourglass = 11;

// Message box styles and answers.
constexpr int vbOKOnly = 0;
constexpr int vbOKCancel = 1;
constexpr int vbAbortRetryIgnore = 2;
constexpr int vbYesNoCancel = 3;
constexpr int vbYesNo = 4;
constexpr int vbRetryCancel = 5;
constexpr int vbCritical = 16;
constexpr int vbQuestion = 32;
constexpr int vbExclamation = 48;
constexpr int vbInformation = 64;
constexpr int vbDefaultButton2 = 256;
constexpr int vbSystemModal = 4096;
constexpr int vbOK = 1;
constexpr int vbCancel = 2;
constexpr int vbAbort = 3;
constexpr int vbRetry = 4;
constexpr int vbIgnore = 5;
constexpr int vbYes = 6;
constexpr int vbNo = 7;

class Runtime {
 public:
  virtual ~Runtime() = default;

  virtual const ScreenInfo& Screen() const = 0;
  virtual int MousePointer() const = 0;
  virtual void SetMousePointer(int pointer) = 0;

  // The folder of the running program, as the system gives it.
  virtual Text AppPath() const = 0;
  // Whether the user may create files in AppPath(); the system's answer unless overridden.
  virtual bool AppPathWritable() const;
  // The user's own folder for the program's data (it need not exist); the system's unless
  // overridden.
  virtual Text UserDataPath() const;
  virtual HINSTANCE AppInstance() const = 0;
  virtual void SetAppHelpFile(const Text& path) = 0;
  // The command-line text after the program's name.
  virtual Text CommandLine() const = 0;

  // Shows a message box; `style` is a sum of the MB_ values; returns the button pressed.
  virtual int MsgBox(const Text& prompt, int style, const Text& title) = 0;
  // Handles the events that are already pending, once.
  virtual void DoEvents() = 0;
  // Ends the program at once: no form is shown any more and the event loop stops.
  virtual void End() = 0;

  // Decodes a picture file or the bytes of one for a frame on a monitor of `bound` pixels (an
  // empty bound for no bound): a bitmap larger than that is held at its size fitted to it
  // (FitToScreen), and a metafile is played at that size. Null when it cannot be decoded or its
  // load would take more than one load may.
  virtual PictureRef LoadPicture(const Text& path, PixelSize bound) = 0;
  virtual PictureRef LoadPictureData(std::string_view bytes, PixelSize bound) = 0;
};

// Shortcuts to the connected backend's runtime, named as the program uses them.
const ScreenInfo& Screen();
Runtime& App();
int MsgBox(const Text& prompt, int style, const Text& title);
void DoEvents();
void End();
PictureRef LoadPicture(const Text& path, PixelSize bound);

}  // namespace tz::platform
