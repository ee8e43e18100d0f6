// The table of platform operations. A backend fills it in one Connect call; shared code reaches
// the operations only through it. An area a backend does not offer stays null.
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

}  // namespace tz::platform
