/*
 * Keeps each command's handler and rule in a map by id. Run asks State first, so whatever disables
 * a command also blocks its handler.
 */
#include "app/CommandRegistry.h"

#include <utility>

void CommandRegistry::Define(int id, Handler run, Rule rule) {
  commands_[id] = Command{std::move(run), std::move(rule)};
}

bool CommandRegistry::IsDefined(int id) const { return commands_.count(id) != 0; }

CommandState CommandRegistry::State(int id) const {
  auto it = commands_.find(id);
  if (it == commands_.end() || !it->second.run) return {};
  CommandState state = it->second.rule ? it->second.rule() : CommandState{true, false};
  // The gate can only take away: a command its own rule disables stays disabled.
  if (gate_ && !gate_(id)) state.enabled = false;
  return state;
}

bool CommandRegistry::Run(int id) {
  if (!State(id).enabled) return false;
  // A handler may redefine commands (a language switch rebuilds tables): run a copy.
  Handler run = commands_[id].run;
  run();
  if (afterRun_) afterRun_(id);
  return true;
}
