// The command-line scan. Embedding and Automation ask for a start without a window, which would
// leave a process nobody can end; they are ignored and the program starts as usual.
#include "app/AppStart.h"

#include <strings.h>

StartArgs ScanCommandLine(const std::vector<std::string>& args) {
  StartArgs out;
  for (const std::string& token : args) {
    if (token.size() > 1 && (token[0] == '-' || token[0] == '/')) {
      const char* name = token.c_str() + 1;
      if (strcasecmp(name, "RegServer") == 0) {
        if (out.action == StartAction::Run) out.action = StartAction::Register;
        continue;
      }
      if (strcasecmp(name, "UnregServer") == 0) {
        if (out.action == StartAction::Run) out.action = StartAction::Unregister;
        continue;
      }
      if (strcasecmp(name, "Embedding") == 0 || strcasecmp(name, "Automation") == 0) continue;
    }
    if (!token.empty()) out.file = token;
  }
  return out;
}

int RunRegistrationSwitch(const StartArgs& args, Registrar& registrar) {
  switch (args.action) {
    case StartAction::Register: return registrar.Register() ? 0 : 1;
    case StartAction::Unregister: return registrar.Unregister() ? 0 : 1;
    case StartAction::Run: break;
  }
  return -1;
}
