// The table of platform operations. A backend fills it in one Connect call; shared code reaches
// the operations only through it. An area a backend does not offer stays null.
//
// A missing area has one policy: each of its operations answers "unsupported", the value the
// operation gives for a failure on the system (FALSE, 0, a null handle, E_NOTIMPL, a cancelled
// dialog), and the first such call of each area says so once on stderr. Only the runtime and
// the forms areas cannot be missing: without them nothing can run, and a call to them then ends
// the program with a message, in every build.
#pragma once

namespace tz::forms {
class FormsBackend;
}

namespace tz::platform {

class Runtime;
class WindowSystem;
class Dialogs;
class Shell;
class Help;

struct BackendTable {
  forms::FormsBackend* forms = nullptr;
  Runtime* runtime = nullptr;
  WindowSystem* windows = nullptr;
  Dialogs* dialogs = nullptr;
  Shell* shell = nullptr;
  Help* help = nullptr;
};

// The connected backend's table.
const BackendTable& Backend();
void Connect(const BackendTable& table);

// Says once, on stderr, that the connected backend has no `area` ("dialogs", "shell", ...).
void ReportMissingArea(const char* area);

// Runs `call` on `area`, or answers `unsupported` for a missing area and reports it.
template <class Area, class Result, class Call>
Result Dispatch(Area* area, const char* name, Result unsupported, Call call) {
  if (area != nullptr) return call(*area);
  ReportMissingArea(name);
  return unsupported;
}

// A runtime or forms area, which cannot be missing: ends the program, saying so, when it is.
void RequiredAreaMissing(const char* area);
template <class Area>
Area& Required(Area* area, const char* name) {
  if (area == nullptr) RequiredAreaMissing(name);
  return *area;
}

}  // namespace tz::platform
