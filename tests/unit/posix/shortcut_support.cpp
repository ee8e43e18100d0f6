/*
 * Puts a recording layer between the shortcut code and the Linux shell, and gives each test a home
 * folder of its own. RecordingShell notes a call before passing it to the real shell, and wraps
 * the link object it creates in a RecordingLink that writes to the same list, so shell and link
 * calls appear in one order. ShortcutTest points the environment into its temporary folder, then
 * starts the program, and puts the variables back at the end. The recording shell takes part only
 * after UseShell has connected it.
 */
#include "shortcut_support.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "core/module_tazel.h"
#include "platform/backend.h"

namespace tz::testing {

using namespace platform;

namespace {

// Forwards a real link object's calls and records them in its shell.
class RecordingLink final : public IShellLinkA, public IPersistFile {
 public:
  // Takes over the caller's references to `link` and `file`, which the last Release gives back.
  // The shell is held by reference and must outlive this object.
  RecordingLink(RecordingShell& shell, IShellLinkA* link, IPersistFile* file)
      : shell_(shell), link_(link), file_(file) {}

  HRESULT QueryInterface(const IID& iid, void** object) override {
    if (shell_.Fails("QueryInterface", "QueryInterface")) return E_NOINTERFACE;
    // The object has two interface bases at different addresses, so the cast has to name the
    // requested one before the pointer becomes void*.
    if (iid == IID_IPersistFile)
      *object = static_cast<IPersistFile*>(this);
    else if (iid == IID_IShellLinkA)
      *object = static_cast<IShellLinkA*>(this);
    else
      return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  UINT AddRef() override { return ++references_; }
  // One count serves both interfaces. A new object has 1 and a QueryInterface makes it 2; the
  // first Release then returns 1, and the second frees the real object's two references and this
  // one. `fail` is not consulted here.
  UINT Release() override {
    shell_.calls.push_back("Release");
    if (--references_ > 0) return references_;
    link_->Release();
    file_->Release();
    delete this;
    return 0;
  }

  HRESULT SetPath(const char* v) override {
    return Run("SetPath", v, [&] { return link_->SetPath(v); });
  }
  HRESULT SetWorkingDirectory(const char* v) override {
    return Run("SetWorkingDirectory", v, [&] { return link_->SetWorkingDirectory(v); });
  }
  HRESULT SetArguments(const char* v) override {
    return Run("SetArguments", v, [&] { return link_->SetArguments(v); });
  }
  HRESULT SetIconLocation(const char* v, int i) override {
    return Run("SetIconLocation", std::string(v) + ", " + std::to_string(i),
               [&] { return link_->SetIconLocation(v, i); });
  }
  HRESULT SetDescription(const char* v) override {
    return Run("SetDescription", v, [&] { return link_->SetDescription(v); });
  }
  HRESULT SetShowCmd(int v) override {
    return Run("SetShowCmd", std::to_string(v), [&] { return link_->SetShowCmd(v); });
  }
  HRESULT Resolve(HWND h, DWORD f) override {
    return Run("Resolve", std::to_string(h) + ", " + std::to_string(f),
               [&] { return link_->Resolve(h, f); });
  }
  // The getters log just the sizes and flags passed in, as the buffers are filled by the call
  // itself: a size of 260 with flags 0 gives "GetPath(260, 0)".
  HRESULT GetPath(char* b, int n, WIN32_FIND_DATAA* d, DWORD f) override {
    return Run("GetPath", std::to_string(n) + ", " + std::to_string(f),
               [&] { return link_->GetPath(b, n, d, f); });
  }
  HRESULT GetWorkingDirectory(char* b, int n) override {
    return Run("GetWorkingDirectory", std::to_string(n),
               [&] { return link_->GetWorkingDirectory(b, n); });
  }
  HRESULT GetArguments(char* b, int n) override {
    return Run("GetArguments", std::to_string(n), [&] { return link_->GetArguments(b, n); });
  }
  HRESULT GetIconLocation(char* b, int n, int* i) override {
    return Run("GetIconLocation", std::to_string(n),
               [&] { return link_->GetIconLocation(b, n, i); });
  }
  HRESULT GetShowCmd(int* v) override {
    return Run("GetShowCmd", "", [&] { return link_->GetShowCmd(v); });
  }
  HRESULT Save(const char16_t* name, BOOL remember) override {
    return Run("Save", text::ToUtf8(name) + ", " + std::to_string(remember),
               [&] { return file_->Save(name, remember); });
  }
  HRESULT Load(const char16_t* name, DWORD mode) override {
    return Run("Load", text::ToUtf8(name) + ", " + std::to_string(mode),
               [&] { return file_->Load(name, mode); });
  }

 private:
  // Private, so that Release is the way to destroy the object and a stack instance does not
  // compile.
  ~RecordingLink() override = default;

  // A call chosen to fail is logged but never reaches the real object, whose state stays as it
  // was.
  template <class Call>
  HRESULT Run(const std::string& name, const std::string& args, Call call) {
    if (shell_.Fails(name, name + "(" + args + ")")) return E_FAIL;
    return call();
  }

  RecordingShell& shell_;
  IShellLinkA* link_;
  IPersistFile* file_;
  // Starts at the one reference that CoCreateInstance hands to its caller.
  UINT references_ = 1;
};

}  // namespace

// Logs first, so a failing call shows up too. `fail` is compared with the bare name, not the
// logged text, and stays set: later calls of that name fail as well.
bool RecordingShell::Fails(const std::string& name, const std::string& call) {
  calls.push_back(call);
  return name == fail;
}

HRESULT RecordingShell::SHGetSpecialFolderLocation(HWND owner, int csidl, LPITEMIDLIST* pidl) {
  if (Fails("SHGetSpecialFolderLocation", "SHGetSpecialFolderLocation(" + std::to_string(owner) +
                                              ", " + std::to_string(csidl) + ")"))
    return E_FAIL;
  return real_.SHGetSpecialFolderLocation(owner, csidl, pidl);
}

BOOL RecordingShell::SHGetPathFromIDListA(LPCITEMIDLIST pidl, char* path) {
  if (Fails("SHGetPathFromIDListA", "SHGetPathFromIDListA")) return FALSE;
  return real_.SHGetPathFromIDListA(pidl, path);
}

// Has no result to report a failure with, so it is logged and always carried out, whatever `fail`
// says.
void RecordingShell::CoTaskMemFree(void* memory) {
  calls.push_back("CoTaskMemFree");
  real_.CoTaskMemFree(memory);
}

HRESULT RecordingShell::CoCreateInstance(const CLSID& clsid, IUnknown* outer, DWORD context,
                                         const IID& iid, void** object) {
  if (Fails("CoCreateInstance", "CoCreateInstance")) return REGDB_E_CLASSNOTREG;
  IShellLinkA* link = nullptr;
  IPersistFile* file = nullptr;
  // Asks for IShellLinkA whatever `iid` is, because the recorder needs both real interfaces; `iid`
  // only decides which side of the recorder is returned.
  HRESULT result = real_.CoCreateInstance(clsid, outer, context, IID_IShellLinkA,
                                          reinterpret_cast<void**>(&link));
  if (FAILED(result)) return result;
  // Goes straight to the real object, so this query does not appear in `calls`.
  link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file));
  auto* recording = new RecordingLink(*this, link, file);
  result = iid == IID_IPersistFile  ? (*object = static_cast<IPersistFile*>(recording), S_OK)
           : iid == IID_IShellLinkA ? (*object = static_cast<IShellLinkA*>(recording), S_OK)
                                    : E_NOINTERFACE;
  // With an unsupported `iid` nobody receives the recorder. Dropping its only reference frees it
  // and the real object, and adds a "Release" to `calls`.
  if (FAILED(result)) recording->Release();
  return result;
}

ShortcutTest::ShortcutTest() {
  for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DESKTOP_DIR", "XDG_CONFIG_DIRS"}) {
    const char* value = std::getenv(name);
    // Copied into a string because setenv may invalidate getenv's pointer; nullopt keeps an unset
    // variable apart from one set to nothing.
    saved_environment_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
  }
  fs::create_directories(Home());
  setenv("HOME", Home().c_str(), 1);
  setenv("XDG_CONFIG_HOME", (Home() / ".config").c_str(), 1);
  unsetenv("XDG_DESKTOP_DIR");
  setenv("XDG_CONFIG_DIRS", SystemConfig().c_str(), 1);
  // Comes last, so that the program starts with the redirected variables.
  Start();
}

// Runs before ProgramTest's destructor, so the base class is torn down with the original
// environment.
ShortcutTest::~ShortcutTest() {
  for (const auto& [name, value] : saved_environment_) {
    if (value)
      setenv(name.c_str(), value->c_str(), 1);
    else
      unsetenv(name.c_str());
  }
}

// Changes only the shell entry of the current table. The pointer is not owned and must stay valid
// while connected.
void ShortcutTest::UseShell(Shell* shell) {
  BackendTable table = Backend();
  table.shell = shell;
  Connect(table);
}

std::vector<Text> ShortcutTest::Prompts() const {
  std::vector<Text> prompts;
  for (const auto& box : fake_.message_boxes) prompts.push_back(box.prompt);
  return prompts;
}

std::set<std::string> Entries(const fs::path& folder) {
  std::set<std::string> names;
  std::error_code error;
  // With the error code, a folder that cannot be opened gives an empty set instead of an
  // exception.
  for (const auto& entry : fs::directory_iterator(folder, error))
    names.insert(entry.path().filename().string());
  return names;
}

std::string ReadBytes(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
  // The temporary stream closes at the end of the statement, so the next line can read the file.
  // The parent folder must exist already.
  std::ofstream(path, std::ios::binary) << bytes;
}

Text T(const fs::path& path) {
  return text::FromUtf8(path.string());
}

// A command the shell cannot find still yields a string, with the failure in `status`. That is
// pclose's wait status, not the exit code: on Linux, exit 1 arrives as 256.
std::optional<std::string> Output(const std::string& command, int* status) {
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return std::nullopt;
  std::string out;
  char buffer[4096];
  while (std::size_t got = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, got);
  const int code = pclose(pipe);
  if (status != nullptr) *status = code;
  return out;
}

bool HasTool(const std::string& name) {
  int status = 0;
  Output("command -v " + name + " >/dev/null 2>&1", &status);
  return status == 0;
}

std::string ShellQuoted(const std::string& text) {
  std::string out = "'";
  // Nothing can be escaped inside single quotes, so a quote closes the string, adds an escaped
  // quote and reopens it: it's becomes 'it'\''s'.
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

}  // namespace tz::testing
