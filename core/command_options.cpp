/*
 * Compares the whole trimmed command line with the two options, so "--help x" matches neither and
 * gives -1. The data folder is worked out from the program's path, because DataDir stays empty
 * until Main fills it.
 */
#include "core/command_options.h"

#include <cstdio>
#include <string>

#include "core/data_folder.h"
#include "platform/files.h"

namespace tz {

namespace {

void PrintHelp(const Text& data_folder) {
  std::printf(
      "Usage: tazel [FRAME.tzd]\n"
      "Shows a picture in a small frame on the desktop; a right click on the frame opens the\n"
      "menu of every command. With FRAME.tzd, restores the frame saved in that frame data\n"
      "file: an absolute path, or a name in the data folder.\n"
      "\n"
      "  --help     show this help and exit\n"
      "  --version  show the version and exit\n"
      "\n"
      "Data folder: %s\n",
      text::ToFileName(data_folder).c_str());
}

}  // namespace

int AnswerCommandOption(const Text& app_path, const Text& command_line) {
  const Text argument = text::Trim(command_line);
  if (argument != u"--help" && argument != u"--version") return -1;
  const Text data_folder = DataFolderOfProgram(app_path);
  // A file that is really named "--version" wins over the option: -1 lets Main restore it as a
  // frame.
  if (platform::FileExists(DataFileOfArgument(data_folder, argument))) return -1;
  if (argument == u"--version") {
    std::printf("tazel %s\n", TAZEL_VERSION);
  } else {
    PrintHelp(data_folder);
  }
  // Buffered output may fail only when flushed, so a failed flush gives exit status 1.
  return std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace tz
