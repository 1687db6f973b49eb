/*
 * Checks that the frame holds an action for each command id and that its state follows what the
 * registry defines.
 */
#include "tests/app/FrameFixture.h"

#include <QAction>

#include "app/MenuTables.h"
#include "settings/TextTable.h"

TEST_F(FrameTest, EveryCommandHasOneActionAndUndefinedOnesAreDisabled) {
  CMainFrame& f = MakeFrame();
  for (int id : AllCommandIds()) {
    QAction* a = f.Action(id);
    ASSERT_NE(a, nullptr) << id;
    // Commands without a definition still have an action, but it must be disabled.
    if (!f.Registry().IsDefined(id)) {
      EXPECT_FALSE(a->isEnabled()) << id;
    }
  }
  EXPECT_TRUE(f.Action(cmd::kAppExit)->isEnabled());
  // A module defines a command later: the state follows on the next refresh.
  int runs = 0;
  // The state function returns enabled and checked; the action takes both at RefreshCommandStates.
  f.Registry().Define(cmd::kZoomIn, [&] { ++runs; }, [] { return CommandState{true, true}; });
  f.RefreshCommandStates();
  EXPECT_TRUE(f.Action(cmd::kZoomIn)->isEnabled());
  f.Action(cmd::kZoomIn)->trigger();
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(f.Action(cmd::kZoomIn)->isChecked());
  EXPECT_EQ(f.Action(cmd::kZoomIn)->shortcut(), QKeySequence(QStringLiteral("Ctrl+M")));
}
