/*
 * Passes the boundary's shell calls to the system shell, converting window handles, identifiers
 * and item lists between the two sets of types. CoCreateInstance makes one kind of object, the
 * shell link: it creates the system's link, asks it for its file interface and wraps both in a
 * ShellLink. The wrapper then forwards the calls that fill, read, save and load the link, and
 * returns the system's results unchanged. It owns one reference to each system interface and gives
 * both up when its own count reaches zero.
 */
#include "platform/win32/system/win32_shell.h"

#include "platform/system_shell.h"

#include "platform/win32/win32_sdk.h"

#include <cstring>

namespace win32 {

namespace {

namespace bp = tz::platform;

::GUID Native(const bp::GUID& guid) {
  ::GUID native;
  // The identifier is copied byte for byte, so a difference in size has to stop the build.
  static_assert(sizeof native == sizeof guid, "the same 16-byte identifier");
  std::memcpy(&native, &guid, sizeof native);
  return native;
}

// One system shell link object, seen through the boundary's two interfaces.
class ShellLink final : public bp::IShellLinkA, public bp::IPersistFile {
 public:
  // Takes over the caller's reference to each interface without adding one. The wrapper's own
  // count starts at 1, which belongs to whoever created it.
  ShellLink(::IShellLinkA* link, ::IPersistFile* file) : link_(link), file_(file) {}

  // The cast to the requested interface matters: the two bases lie at different addresses in the
  // object, and the caller uses the untyped pointer as exactly that interface. Success adds a
  // reference for the caller to release.
  tz::HRESULT QueryInterface(const bp::IID& iid, void** object) override {
    if (iid == bp::IID_IShellLinkA) {
      *object = static_cast<bp::IShellLinkA*>(this);
    } else if (iid == bp::IID_IPersistFile) {
      *object = static_cast<bp::IPersistFile*>(this);
    } else {
      *object = nullptr;
      return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }
  tz::UINT AddRef() override { return ++references_; }
  tz::UINT Release() override {
    // The count is kept in a local because the member no longer exists after the delete.
    const tz::UINT left = --references_;
    if (left == 0) delete this;
    return left;
  }

  tz::HRESULT SetPath(const char* file) override { return link_->SetPath(file); }
  tz::HRESULT SetWorkingDirectory(const char* dir) override {
    return link_->SetWorkingDirectory(dir);
  }
  tz::HRESULT SetArguments(const char* args) override { return link_->SetArguments(args); }
  tz::HRESULT SetIconLocation(const char* icon_path, int icon) override {
    return link_->SetIconLocation(icon_path, icon);
  }
  tz::HRESULT SetDescription(const char* name) override { return link_->SetDescription(name); }
  tz::HRESULT SetShowCmd(int show_cmd) override { return link_->SetShowCmd(show_cmd); }
  tz::HRESULT Resolve(tz::HWND hwnd, tz::DWORD flags) override {
    return link_->Resolve(win32::Native(hwnd), flags);
  }
  tz::HRESULT GetPath(char* file, int cch, bp::WIN32_FIND_DATAA*, tz::DWORD flags) override {
    // The caller's find record is ignored and stays untouched; the system fills this local one,
    // which is then dropped.
    WIN32_FIND_DATAA data{};
    return link_->GetPath(file, cch, &data, flags);
  }
  tz::HRESULT GetWorkingDirectory(char* dir, int cch) override {
    return link_->GetWorkingDirectory(dir, cch);
  }
  tz::HRESULT GetArguments(char* args, int cch) override { return link_->GetArguments(args, cch); }
  tz::HRESULT GetIconLocation(char* icon_path, int cch, int* icon) override {
    return link_->GetIconLocation(icon_path, cch, icon);
  }
  tz::HRESULT GetShowCmd(int* show_cmd) override { return link_->GetShowCmd(show_cmd); }

  tz::HRESULT Save(const char16_t* file_name, tz::BOOL remember) override {
    // On Windows wchar_t is a 16-bit UTF-16 unit like char16_t, so the name is passed on without a
    // copy.
    return file_->Save(reinterpret_cast<const wchar_t*>(file_name), remember);
  }
  tz::HRESULT Load(const char16_t* file_name, tz::DWORD mode) override {
    return file_->Load(reinterpret_cast<const wchar_t*>(file_name), mode);
  }

 private:
  // Private, so that an object can end only through Release and never while a counted reference
  // remains.
  ~ShellLink() override {
    file_->Release();
    link_->Release();
  }

  ::IShellLinkA* link_;
  ::IPersistFile* file_;
  tz::UINT references_ = 1;
};

}  // namespace

tz::HRESULT Win32Shell::SHGetSpecialFolderLocation(tz::HWND owner, int csidl,
                                                   bp::LPITEMIDLIST* pidl) {
  PIDLIST_ABSOLUTE list = nullptr;
  // The list starts as null, so a failed call hands null to the caller. A list that is returned is
  // the caller's to free through CoTaskMemFree.
  const tz::HRESULT result = ::SHGetSpecialFolderLocation(win32::Native(owner), csidl, &list);
  *pidl = reinterpret_cast<bp::LPITEMIDLIST>(list);
  return result;
}

tz::BOOL Win32Shell::SHGetPathFromIDListA(bp::LPCITEMIDLIST pidl, char* path) {
  return ::SHGetPathFromIDListA(reinterpret_cast<PCIDLIST_ABSOLUTE>(pidl), path);
}

void Win32Shell::CoTaskMemFree(void* memory) {
  ::CoTaskMemFree(memory);
}

tz::HRESULT Win32Shell::CoCreateInstance(const bp::CLSID& clsid, bp::IUnknown* outer,
                                         tz::DWORD context, const bp::IID& iid, void** object) {
  *object = nullptr;
  // ShellLink keeps its own reference count and cannot take part in an outer object's.
  if (outer != nullptr) return CLASS_E_NOAGGREGATION;
  if (!(clsid == bp::CLSID_ShellLink)) return REGDB_E_CLASSNOTREG;
  ::IShellLinkA* link = nullptr;
  tz::HRESULT result = ::CoCreateInstance(Native(clsid), nullptr, context, IID_IShellLinkA,
                                          reinterpret_cast<void**>(&link));
  if (result < 0) return result;
  ::IPersistFile* file = nullptr;
  result = link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file));
  if (result < 0) {
    // No wrapper owns the link yet, so it has to be released here.
    link->Release();
    return result;
  }
  auto* shell_link = new ShellLink(link, file);
  // The query raises the count from 1 to 2 and the release below brings it back to 1, the
  // caller's. If the interface is unknown the count goes from 1 to 0, which frees the wrapper and
  // both system references.
  result = shell_link->QueryInterface(iid, object);
  shell_link->Release();
  return result;
}

}  // namespace win32

namespace tz::platform {

std::unique_ptr<Shell> NewSystemShell() {
  return std::make_unique<win32::Win32Shell>();
}

}  // namespace tz::platform
