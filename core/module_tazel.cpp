#include "core/module_tazel.h"

#include <vector>

#include "core/data_folder.h"
#include "core/frame_data.h"
#include "core/numbers.h"
#include "core/startup_picture.h"
#include "dialogs/ccomdlg.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/runtime.h"
#include "shortcut/shortcut_dialog.h"
#include "window/cform.h"
#include "window/display_mode.h"
#include "window/form_tazel.h"

namespace tz {

Text AppDir;
Text DataDir;
std::int32_t BorderTwips = 0;
float TwipsPerPixelX = 0;
float TwipsPerPixelY = 0;
std::int32_t ScreenPixelsX = 0;
std::int32_t ScreenPixelsY = 0;
Text PicturePath;
Text DataFilePath;
Text DataFileName;
std::unique_ptr<cComDlg> ComDlg;
std::unique_ptr<cForm> FormTool;
std::unique_ptr<Form_TAZEL> FrameWindow;

namespace {

const Text kHelpFile = Text(1, platform::kPathSeparator) + platform::kHelpFileName;

// Forms that were unloaded while their own event handler was still running; they are dropped
// when the program ends.
std::vector<std::unique_ptr<Form_TAZEL>>& RetiredFrames() {
  static std::vector<std::unique_ptr<Form_TAZEL>> retired;
  return retired;
}

void MeasureScreen() {
  const platform::ScreenInfo& screen = platform::Screen();
  // The screen's size comes in twips: 28800 twips at 15 per pixel give 1920 pixels.
  ScreenPixelsX = PixelsTowardZero(screen.Width(), screen.TwipsPerPixelX());
  ScreenPixelsY = PixelsTowardZero(screen.Height(), screen.TwipsPerPixelY());
  TwipsPerPixelX = screen.TwipsPerPixelX();
  TwipsPerPixelY = screen.TwipsPerPixelY();
}

// Centred on the primary monitor, wherever that stands on the desktop.
void ShowDefaultFrame() {
  PicturePath.clear();
  DataFilePath.clear();
  DataFileName.clear();
  Form_TAZEL& frame = *FrameWindow;
  frame.SetWidth(static_cast<float>(BorderTwips + 274 * TwipsPerPixelX));
  frame.SetHeight(static_cast<float>(BorderTwips + 174 * TwipsPerPixelY));
  const platform::ScreenInfo& screen = platform::Screen();
  const platform::PixelRect primary = screen.Monitors().front();
  const double left =
      primary.left * static_cast<double>(TwipsPerPixelX) + CLng(screen.Width() - frame.Width()) / 2;
  const double top = primary.top * static_cast<double>(TwipsPerPixelY) +
                     CLng(screen.Height() - frame.Height()) / 2;
  frame.Move(static_cast<float>(left), static_cast<float>(top));
  frame.SPop_2(kModeNormal).SetChecked(true);
  frame.Show();
}

}  // namespace

void Main() {
  FrameWindow = std::make_unique<Form_TAZEL>();
  FrameWindow->Load();
  AppDir = ProgramFolder(platform::App().AppPath());
  DataDir =
      DataFolderFor(AppDir, platform::App().AppPathWritable(), platform::App().UserDataPath());
  // A program installed for the whole system starts from a menu entry that cannot name each
  // user's folder as its working folder: it takes the data folder itself, where the names typed
  // in the shortcut dialog are looked for.
  if (DataDir != AppDir) platform::SetCurrentFolder(DataDir);
  MeasureScreen();
  BorderTwips = CLng(FrameWindow->Width() - FrameWindow->ScaleWidth());
  platform::App().SetAppHelpFile(AppDir + kHelpFile);
  ComDlg = std::make_unique<cComDlg>();
  FormTool = std::make_unique<cForm>();

  const Text argument = text::Trim(platform::App().CommandLine());
  if (!argument.empty()) {
    DataFilePath = DataFileOfArgument(DataDir, argument);
    DataFileName = platform::IsAbsolutePath(argument) ? platform::FileNameOf(argument) : argument;
    if (LoadFrameData(0)) return;
  }
  ShowDefaultFrame();
}

void ExitProgram() {
  // The help call uses both ComDlg and the frame window, so it comes before either is released.
  ComDlg->Form(*FrameWindow);
  ComDlg->Help_File(AppDir + kHelpFile);
  ComDlg->ShowHelp(0);
  ComDlg.reset();
  FormTool.reset();
  UnloadShortcutDialog();
  FrameWindow->Unload();
  // The menu item that runs this still belongs to the frame, so the object outlives the call.
  RetiredFrames().push_back(std::move(FrameWindow));
  platform::End();
}

}  // namespace tz
