// The output commands in the window: Print (57607), cycle output (32923) and normal output
// (32924), the view's timers 100 and 1, and the close steps of the send and scan threads. The
// logic is PrintDispatch's (app/JobDispatch.h); this module only joins it to the view.
#pragma once

#include "app/CommandModules.h"

class PrintDispatch;

void RegisterPrintCommands(CommandContext& context);
// The dispatch of the view's Print commands (for tests and for modules that need its state);
// null before RegisterPrintCommands ran for that view.
PrintDispatch* ViewPrintDispatch(CBrelunsoft1View& view);
