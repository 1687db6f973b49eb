/*
 * Tests how a registry decides whether a command may run: its own state rule and a gate over all
 * commands must both allow it. Rules are asked again at each call, so changing a captured variable
 * takes effect without a new Define.
 */
#include "app/CommandRegistry.h"

#include <gtest/gtest.h>

TEST(CommandRegistry, UndefinedAndDisabledCommandsDoNotRun) {
  CommandRegistry commands;
  EXPECT_FALSE(commands.State(57607).enabled);
  EXPECT_FALSE(commands.Run(57607));

  bool allowed = false;
  int runs = 0;
  commands.Define(57607, [&] { ++runs; }, [&] { return CommandState{allowed, false}; });
  EXPECT_FALSE(commands.Run(57607));
  allowed = true;
  EXPECT_TRUE(commands.Run(57607));
  EXPECT_EQ(runs, 1);
}

TEST(CommandRegistry, ListenerHearsEveryCommandThatRanAndAHandlerMayRedefineItself) {
  CommandRegistry commands;
  std::vector<int> heard;
  commands.SetAfterRun([&](int id) { heard.push_back(id); });
  int second = 0;
  // The handler replaces itself while it is running, so Run must keep the running function alive
  // until it returns.
  commands.Define(32837, [&] { commands.Define(32837, [&] { ++second; }); });
  commands.Define(32782, [] {}, [] { return CommandState{false, true}; });
  EXPECT_TRUE(commands.Run(32837));
  EXPECT_FALSE(commands.Run(32782));
  EXPECT_TRUE(commands.Run(32837));
  EXPECT_EQ(second, 1);
  // The refused 32782 is missing here: the listener hears only commands that ran.
  EXPECT_EQ(heard, (std::vector<int>{32837, 32837}));
  EXPECT_TRUE(commands.State(32782).checked);
}

TEST(CommandRegistry, GateDisablesWhateverTheCommandsOwnRuleSaysAndKeepsTheCheckMark) {
  CommandRegistry commands;
  int runs = 0;
  commands.Define(57607, [&] { ++runs; });
  commands.Define(32849, [] {}, [] { return CommandState{true, true}; });
  bool sending = true;
  commands.SetGate([&](int id) { return !(sending && id == 57607); });
  EXPECT_FALSE(commands.State(57607).enabled);
  EXPECT_FALSE(commands.Run(57607));
  EXPECT_TRUE(commands.State(32849).enabled);
  sending = false;
  EXPECT_TRUE(commands.Run(57607));
  EXPECT_EQ(runs, 1);
  // A new gate replaces the earlier one and overrides enabled only, leaving checked alone.
  commands.SetGate([](int) { return false; });
  EXPECT_EQ(commands.State(32849).enabled, false);
  EXPECT_EQ(commands.State(32849).checked, true);
}
