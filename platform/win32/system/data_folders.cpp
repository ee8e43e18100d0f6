// The data folders on Windows: %LOCALAPPDATA%\Tazel when the program's folder (Program Files)
// cannot be written.
#include <shlobj.h>
#include <windows.h>

#include "platform/data_folders.h"
#include "platform/win32/system/wide.h"

namespace tz::platform {

// Tried by making a file there: the folder's access rules decide, which its attributes do not
// tell.
bool FolderWritable(const Text& folder) {
  if (folder.find(u'\0') != Text::npos) return false;
  wchar_t probe[MAX_PATH + 1] = {};
  if (GetTempFileNameW(win32::Wide(folder).c_str(), L"tzw", 0, probe) == 0) return false;
  DeleteFileW(probe);
  return true;
}

Text UserDataFolder() {
  wchar_t folder[MAX_PATH] = {};
  if (SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, folder) != S_OK)
    return Text();
  return win32::FromWide(folder) + u"\\Tazel";
}

bool MakeFolders(const Text& folder) {
  if (folder.empty() || folder.find(u'\0') != Text::npos) return false;
  const std::wstring wide = win32::Wide(folder);
  SHCreateDirectoryExW(nullptr, wide.c_str(), nullptr);
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace tz::platform
