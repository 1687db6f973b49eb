// A listener control that records which ports were stopped and started, in order.
#pragma once

#include <string>
#include <vector>

#include "app/SettingsCommands.h"

class FakeListeners : public ListenerControl {
 public:
  void Stop(int port) override { calls.push_back("stop" + std::to_string(port)); }
  void Start(int port) override { calls.push_back("start" + std::to_string(port)); }
  std::vector<std::string> calls;
};
