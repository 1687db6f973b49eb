// The start of the program without a window: the command-line scan and the registration
// switches. "-" or "/" followed by RegServer, UnregServer, Embedding or Automation (any case)
// is a switch; any other token is a file ("/home/op/a.plt" is a path).
#pragma once

#include <string>
#include <vector>

enum class StartAction { Run, Register, Unregister };

struct StartArgs {
  StartAction action = StartAction::Run;
  std::string file;  // the last file named, empty when none
};

// args without the program's name.
StartArgs ScanCommandLine(const std::vector<std::string>& args);

// Writes or removes the program's file-type registration.
class Registrar {
 public:
  virtual ~Registrar() = default;
  virtual bool Register() = 0;
  virtual bool Unregister() = 0;
};

// RegServer and UnregServer end the program: 0, or 1 when the registration could not be
// written; nothing is shown. Returns -1 when the program goes on to its window.
int RunRegistrationSwitch(const StartArgs& args, Registrar& registrar);
