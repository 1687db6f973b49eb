// The program's commands by their ids (57607 Print, 32779 Line Cut, ...). Each command module
// defines its commands here with a handler and an enable/check rule; the main frame makes one
// menu and tool-bar action per id and asks the registry for the state before a menu shows and
// after each command. A command id with no definition yet is shown disabled.
#pragma once

#include <functional>
#include <map>

struct CommandState {
  bool enabled = false;
  bool checked = false;
};

class CommandRegistry {
 public:
  using Handler = std::function<void()>;
  using Rule = std::function<CommandState()>;

  // Defines (or redefines) a command. Without a rule it is enabled and unchecked.
  void Define(int id, Handler run, Rule rule = nullptr);
  bool IsDefined(int id) const;
  // Undefined commands are disabled.
  CommandState State(int id) const;
  // Runs the command when it is defined and enabled, then tells the listener; returns whether
  // it ran.
  bool Run(int id);
  // A rule over all commands, asked after each command's own: a command it refuses is disabled
  // (whichever module defined it).
  void SetGate(std::function<bool(int id)> gate) { gate_ = std::move(gate); }
  // Called after every command that ran (the frame refreshes its actions' states).
  void SetAfterRun(std::function<void(int id)> listener) { afterRun_ = std::move(listener); }

 private:
  struct Command {
    Handler run;
    Rule rule;
  };
  std::map<int, Command> commands_;
  std::function<void(int)> afterRun_;
  std::function<bool(int)> gate_;
};
