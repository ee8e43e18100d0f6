/*
 * Writes and reads shortcut files through the shell's COM link object and looks up special
 * folders. CreateShellLink fills the object through IShellLinkA and then saves it through
 * IPersistFile; GetShellLinkInfo loads it first and then reads the fields. Both interfaces sit in
 * one LinkObject, whose holders release them on every return path. Failures come back as false,
 * with no message shown.
 */
#include "shortcut/cshelllink.h"

#include "platform/shell.h"

namespace tz {

namespace {

using namespace platform;

constexpr int kTextBufferSize = 255;
inline const Text kDescription = u"ShellLink Sample";

// One interface held, released when it goes out of scope.
template <class Interface>
class Held {
 public:
  Held() = default;
  ~Held() {
    if (object_ != nullptr) object_->Release();
  }
  // A copy would release the same interface twice.
  Held(const Held&) = delete;
  Held& operator=(const Held&) = delete;
  // The callee overwrites the pointer and nothing releases an old one, so call this on an empty
  // holder only.
  void** Out() { return reinterpret_cast<void**>(&object_); }
  Interface* operator->() const { return object_; }

 private:
  Interface* object_ = nullptr;
};

// The shell link object as IShellLinkA, and its IPersistFile.
struct LinkObject {
  Held<IShellLinkA> link;
  Held<IPersistFile> file;

  bool Create() {
    // The second call runs only when the first succeeded, so link is not null when it is used.
    return !FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                    link.Out())) &&
           !FAILED(link->QueryInterface(IID_IPersistFile, file.Out()));
  }
};

// The file name before the first NUL of a buffer.
Text CutAtNull(const char* buffer) {
  return text::FromFileName(buffer);
}

}  // namespace

bool cShellLink::CreateShellLink(const Text& LnkFile, const Text& ExeFile, const Text& WorkDir,
                                 const Text& ExeArgs, const Text& IconFile,
                                 const std::int32_t& IconIdx, const std::int32_t& ShowCmd) {
  if (LnkFile.empty() || ExeFile.empty()) return false;
  LinkObject object;
  if (!object.Create()) return false;
  if (FAILED(object.link->SetPath(text::ToFileName(ExeFile).c_str()))) return false;
  // Empty optional fields are skipped and do not count as failures.
  if (!WorkDir.empty() &&
      FAILED(object.link->SetWorkingDirectory(text::ToFileName(WorkDir).c_str())))
    return false;
  if (!ExeArgs.empty() && FAILED(object.link->SetArguments(text::ToFileName(ExeArgs).c_str())))
    return false;
  if (!IconFile.empty() &&
      FAILED(object.link->SetIconLocation(text::ToFileName(IconFile).c_str(), IconIdx)))
    return false;
  if (FAILED(object.link->SetDescription(text::ToAnsi(kDescription).c_str()))) return false;
  if (FAILED(object.link->SetShowCmd(ShowCmd))) return false;
  // Resolve runs on the filled object before Save, so a failure here returns before LnkFile is
  // saved.
  if (FAILED(object.link->Resolve(0, SLR_UPDATE))) return false;
  return !FAILED(object.file->Save(LnkFile.c_str(), FALSE));
}

bool cShellLink::GetShellLinkInfo(const Text& LnkFile, Text& ExeFile, Text& WorkDir, Text& ExeArgs,
                                  Text& IconFile, std::int32_t& IconIdx, std::int32_t& ShowCmd) {
  if (LnkFile.empty()) return false;
  LinkObject object;
  if (!object.Create()) return false;
  if (FAILED(object.file->Load(LnkFile.c_str(), STGM_READ))) return false;
  char buffer[kTextBufferSize] = {};
  WIN32_FIND_DATAA find_data;
  if (FAILED(object.link->GetPath(buffer, kTextBufferSize, &find_data, SLGP_UNCPRIORITY)))
    return false;
  // The buffer is reused, so each text is taken out before the next call. If a later call fails,
  // the outputs assigned so far keep their new values.
  ExeFile = CutAtNull(buffer);
  if (FAILED(object.link->GetWorkingDirectory(buffer, kTextBufferSize))) return false;
  WorkDir = CutAtNull(buffer);
  if (FAILED(object.link->GetArguments(buffer, kTextBufferSize))) return false;
  ExeArgs = CutAtNull(buffer);
  int icon = 0;
  if (FAILED(object.link->GetIconLocation(buffer, kTextBufferSize, &icon))) return false;
  IconFile = CutAtNull(buffer);
  IconIdx = icon;
  int show = 0;
  if (FAILED(object.link->GetShowCmd(&show))) return false;
  ShowCmd = show;
  return true;
}

bool cShellLink::GetSystemFolderPath(HWND hWnd, std::int16_t Id, Text& sfPath) {
  LPITEMIDLIST pidl = nullptr;
  // Tests for S_OK itself, so another success code such as S_FALSE also counts as not found.
  if (SHGetSpecialFolderLocation(hWnd, Id, &pidl) != S_OK) return false;
  char buffer[MAX_PATH] = {};
  const BOOL found = SHGetPathFromIDListA(pidl, buffer);
  // Freed before the result is tested, so both returns below leave no item list behind.
  CoTaskMemFree(pidl);
  if (found != TRUE) return false;
  const Text path = CutAtNull(buffer);
  if (!path.empty()) sfPath = path;
  return true;
}

}  // namespace tz
