/*
 * Puts the system's wide-character shell link object and folder calls behind the boundary's
 * byte-text interfaces. CoCreateInstance makes the one class supported here, joins its two system
 * interfaces in a reference-counted ShellLink and hands out the interface asked for; from then on
 * the caller's Release calls decide how long it lives. Texts going in are widened first; texts
 * coming out are read wide and converted back, then cut or refused when the byte buffer is too
 * small. Item lists are the system's own pointers, only cast, so they are freed through the system
 * too.
 */
#include "platform/win32/system/win32_shell.h"

#include "platform/system_shell.h"
#include "platform/win32/system/wide.h"

#include "platform/win32/win32_sdk.h"

#include <cstring>

namespace tz::win32 {

namespace {

namespace bp = tz::platform;

::GUID Native(const bp::GUID& guid) {
  ::GUID native;
  // The copy below moves raw bytes, so a difference in size has to stop the build.
  static_assert(sizeof native == sizeof guid, "the same 16-byte identifier");
  std::memcpy(&native, &guid, sizeof native);
  return native;
}

// One system shell link object, seen through the boundary's two interfaces.
class ShellLink final : public bp::IShellLinkA, public bp::IPersistFile {
 public:
  // Takes over the caller's reference on each pointer without an AddRef; the destructor gives both
  // back.
  ShellLink(::IShellLinkW* link, ::IPersistFile* file) : link_(link), file_(file) {}

  tz::HRESULT QueryInterface(const bp::IID& iid, void** object) override {
    // The two interfaces are separate bases with their own method tables, so each pointer is cast
    // to its base before it becomes a void pointer.
    if (iid == bp::IID_IShellLinkA) {
      *object = static_cast<bp::IShellLinkA*>(this);
    } else if (iid == bp::IID_IPersistFile) {
      *object = static_cast<bp::IPersistFile*>(this);
    } else {
      *object = nullptr;
      return E_NOINTERFACE;
    }
    // The pointer handed out counts as a reference, for which the caller owes a Release.
    AddRef();
    return S_OK;
  }
  tz::UINT AddRef() override { return ++references_; }
  tz::UINT Release() override {
    // The count is kept in a local, since the member is gone once the object deletes itself.
    const tz::UINT left = --references_;
    if (left == 0) delete this;
    return left;
  }

  // The temporary wide string lives until the call returns. A null text arrives as an empty one,
  // here and in the setters below.
  tz::HRESULT SetPath(const char* file) override { return link_->SetPath(WideOf(file).c_str()); }
  tz::HRESULT SetWorkingDirectory(const char* dir) override {
    return link_->SetWorkingDirectory(WideOf(dir).c_str());
  }
  tz::HRESULT SetArguments(const char* args) override {
    return link_->SetArguments(WideOf(args).c_str());
  }
  tz::HRESULT SetIconLocation(const char* icon_path, int icon) override {
    return link_->SetIconLocation(WideOf(icon_path).c_str(), icon);
  }
  tz::HRESULT SetDescription(const char* name) override {
    return link_->SetDescription(WideOf(name).c_str());
  }
  tz::HRESULT SetShowCmd(int show_cmd) override { return link_->SetShowCmd(show_cmd); }
  tz::HRESULT Resolve(tz::HWND hwnd, tz::DWORD flags) override {
    return link_->Resolve(win32::Native(hwnd), flags);
  }
  tz::HRESULT GetPath(char* file, int cch, bp::WIN32_FIND_DATAA*, tz::DWORD flags) override {
    // The system fills this local record; the caller's find data is left unwritten.
    WIN32_FIND_DATAW data{};
    return ReadText(file, cch, [&](wchar_t* wide, int size) {
      return link_->GetPath(wide, size, &data, flags);
    });
  }
  tz::HRESULT GetWorkingDirectory(char* dir, int cch) override {
    return ReadText(
        dir, cch, [&](wchar_t* wide, int size) { return link_->GetWorkingDirectory(wide, size); });
  }
  tz::HRESULT GetArguments(char* args, int cch) override {
    return ReadText(args, cch,
                    [&](wchar_t* wide, int size) { return link_->GetArguments(wide, size); });
  }
  tz::HRESULT GetIconLocation(char* icon_path, int cch, int* icon) override {
    return ReadText(icon_path, cch, [&](wchar_t* wide, int size) {
      return link_->GetIconLocation(wide, size, icon);
    });
  }
  tz::HRESULT GetShowCmd(int* show_cmd) override { return link_->GetShowCmd(show_cmd); }

  tz::HRESULT Save(const char16_t* file_name, tz::BOOL remember) override {
    // Both character types are 16-bit UTF-16 units on Windows, so casting the pointer is enough.
    return file_->Save(reinterpret_cast<const wchar_t*>(file_name), remember);
  }
  tz::HRESULT Load(const char16_t* file_name, tz::DWORD mode) override {
    return file_->Load(reinterpret_cast<const wchar_t*>(file_name), mode);
  }

 private:
  // Reads a text through `get` into a wide buffer of `cch` characters and writes it into the
  // boundary's buffer of `cch` bytes, cut at a character's end when it is longer.
  template <class Get>
  static tz::HRESULT ReadText(char* out, int cch, Get get) {
    // At least one byte is needed for the closing NUL, and the casts to an unsigned size below
    // need a positive count.
    if (out == nullptr || cch <= 0) return E_INVALIDARG;
    // The extra character keeps a NUL behind the text even if the call fills all `cch` characters.
    std::wstring wide(static_cast<std::size_t>(cch) + 1, L'\0');
    const tz::HRESULT result = get(wide.data(), cch);
    tz::Text text = FromWide(UpToNul(wide.c_str()));
    std::string bytes = tz::text::ToFileName(text);
    // A text that fits in wide characters can be longer in UTF-8. With `cch` 4, three letters of
    // two bytes each make 6 bytes, then 4, then 2, which leaves room for the NUL.
    while (bytes.size() >= static_cast<std::size_t>(cch)) {
      text.pop_back();
      bytes = tz::text::ToFileName(text);
    }
    std::memcpy(out, bytes.c_str(), bytes.size() + 1);
    // The text is written even when the call failed; the buffer began zeroed, so a call that wrote
    // nothing gives an empty string.
    return result;
  }

  // Private, so that outside code can end the object only through Release.
  ~ShellLink() override {
    file_->Release();
    link_->Release();
  }

  ::IShellLinkW* link_;
  ::IPersistFile* file_;
  // Starts at one for the creator, which CoCreateInstance drops after its query.
  tz::UINT references_ = 1;
};

}  // namespace

tz::HRESULT Win32Shell::SHGetSpecialFolderLocation(tz::HWND owner, int csidl,
                                                   bp::LPITEMIDLIST* pidl) {
  PIDLIST_ABSOLUTE list = nullptr;
  const tz::HRESULT result = ::SHGetSpecialFolderLocation(win32::Native(owner), csidl, &list);
  *pidl = reinterpret_cast<bp::LPITEMIDLIST>(list);
  return result;
}

tz::BOOL Win32Shell::SHGetPathFromIDListA(bp::LPCITEMIDLIST pidl, char* path) {
  if (path == nullptr) return FALSE;
  wchar_t wide[MAX_PATH] = {};
  // Cleared before the system call, so that the failures below leave an empty string.
  path[0] = '\0';
  if (!::SHGetPathFromIDListW(reinterpret_cast<PCIDLIST_ABSOLUTE>(pidl), wide)) return FALSE;
  // The caller's buffer holds MAX_PATH bytes.
  const std::string bytes = BytesOf(UpToNul(wide));
  // MAX_PATH is 260, so 259 bytes fit with the NUL. A path of 200 characters, 60 of them two bytes
  // long, makes 260 bytes and is refused, since a cut path would name something else.
  if (bytes.size() >= static_cast<std::size_t>(MAX_PATH)) return FALSE;
  std::memcpy(path, bytes.c_str(), bytes.size() + 1);
  return TRUE;
}

void Win32Shell::CoTaskMemFree(void* memory) {
  ::CoTaskMemFree(memory);
}

tz::HRESULT Win32Shell::CoCreateInstance(const bp::CLSID& clsid, bp::IUnknown* outer,
                                         tz::DWORD context, const bp::IID& iid, void** object) {
  *object = nullptr;
  if (outer != nullptr) return CLASS_E_NOAGGREGATION;
  if (!(clsid == bp::CLSID_ShellLink)) return REGDB_E_CLASSNOTREG;
  ::IShellLinkW* link = nullptr;
  // Asks for the wide interface whatever `iid` says; `iid` is answered later by the wrapper.
  tz::HRESULT result = ::CoCreateInstance(Native(clsid), nullptr, context, IID_IShellLinkW,
                                          reinterpret_cast<void**>(&link));
  if (result < 0) return result;
  ::IPersistFile* file = nullptr;
  result = link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file));
  if (result < 0) {
    // No wrapper owns the link yet, so it is released here.
    link->Release();
    return result;
  }
  auto* shell_link = new ShellLink(link, file);
  result = shell_link->QueryInterface(iid, object);
  // Drops the creator's reference. After a successful query the count has gone 1, 2, 1 and the
  // caller holds the last one; after a refused `iid` it falls to 0 and frees the wrapper with both
  // system pointers.
  shell_link->Release();
  return result;
}

}  // namespace tz::win32

namespace tz::platform {

std::unique_ptr<Shell> NewSystemShell() {
  return std::make_unique<win32::Win32Shell>();
}

}  // namespace tz::platform
