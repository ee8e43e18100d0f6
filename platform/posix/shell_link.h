// The shell link object on Linux desktops.
#pragma once

#include "platform/posix/lnk_file.h"
#include "platform/shell.h"

namespace tz::platform {

// Holds a link's fields; Save writes the .lnk file and the launcher beside it, both or neither
// (see file_pair.h); Load reads a .lnk file. Reference-counted; it starts with one reference.
class PosixShellLink final : public IShellLinkA, public IPersistFile {
 public:
  HRESULT QueryInterface(const IID& iid, void** object) override;
  UINT AddRef() override { return ++references_; }
  UINT Release() override;

  HRESULT SetPath(const char* file) override;
  HRESULT SetWorkingDirectory(const char* dir) override;
  HRESULT SetArguments(const char* args) override;
  HRESULT SetIconLocation(const char* icon_path, int icon) override;
  HRESULT SetDescription(const char* name) override;
  HRESULT SetShowCmd(int show_cmd) override;
  // S_OK when the target exists (SLR_UPDATE records its attributes, size and times), S_FALSE
  // when it does not: the link keeps its target, and nothing is searched or shown.
  HRESULT Resolve(HWND hwnd, DWORD flags) override;

  HRESULT GetPath(char* file, int cch, WIN32_FIND_DATAA* find_data, DWORD flags) override;
  HRESULT GetWorkingDirectory(char* dir, int cch) override;
  HRESULT GetArguments(char* args, int cch) override;
  HRESULT GetIconLocation(char* icon_path, int cch, int* icon) override;
  HRESULT GetShowCmd(int* show_cmd) override;

  HRESULT Save(const char16_t* file_name, BOOL remember) override;
  HRESULT Load(const char16_t* file_name, DWORD mode) override;

 private:
  ~PosixShellLink() override = default;

  lnk::LinkFields fields_;
  UINT references_ = 1;
};

}  // namespace tz::platform
