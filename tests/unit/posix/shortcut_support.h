// Support for the shortcut tests: a program started with its own home folder, file helpers, the
// outside tools, and a shell that records the link object's calls and fails one on request.
#pragma once

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "fixture.h"
#include "platform/posix/posix_shell.h"
#include "platform/shell.h"

namespace tz::testing {

namespace fs = std::filesystem;

// Forwards to the Linux shell and records every call as "Name(args)"; the call named in
// `fail` returns E_FAIL instead of running.
class RecordingShell : public platform::Shell {
 public:
  std::vector<std::string> calls;
  std::string fail;

  HRESULT SHGetSpecialFolderLocation(HWND owner, int csidl, platform::LPITEMIDLIST* pidl) override;
  BOOL SHGetPathFromIDListA(platform::LPCITEMIDLIST pidl, char* path) override;
  void CoTaskMemFree(void* memory) override;
  HRESULT CoCreateInstance(const platform::CLSID& clsid, platform::IUnknown* outer, DWORD context,
                           const platform::IID& iid, void** object) override;

  // Records `call`; true when it is the one to fail.
  bool Fails(const std::string& name, const std::string& call);

 private:
  platform::PosixShell real_;
};

// A started program whose HOME and XDG_CONFIG_HOME are folders of its temporary folder.
class ShortcutTest : public ProgramTest {
 protected:
  ShortcutTest();
  ~ShortcutTest() override;

  fs::path Home() const { return temp_dir_ / "home"; }
  fs::path AppFolder() const { return temp_dir_; }
  // The system's configuration folder ($XDG_CONFIG_DIRS), empty at first.
  fs::path SystemConfig() const { return temp_dir_ / "xdg"; }
  // Makes `shell` the backend's shell for the rest of the test.
  void UseShell(platform::Shell* shell);
  // The message box prompts shown so far.
  std::vector<Text> Prompts() const;

  std::vector<std::pair<std::string, std::optional<std::string>>> saved_environment_;
};

// A folder's entry names (hidden ones included).
std::set<std::string> Entries(const fs::path& folder);
std::string ReadBytes(const fs::path& path);
void WriteBytes(const fs::path& path, const std::string& bytes);
Text T(const fs::path& path);

// Runs a command through the shell; its standard output, nullopt when it could not run.
std::optional<std::string> Output(const std::string& command, int* status = nullptr);
bool HasTool(const std::string& name);
// `text` quoted for the shell.
std::string ShellQuoted(const std::string& text);

}  // namespace tz::testing
