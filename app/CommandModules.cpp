// The list of command modules. Each module adds its one line here (and its declaration in its
// own header), in no particular order after the frame's own.
#include "app/CommandModules.h"

#include "app/DialogHooks.h"
#include "app/EditCommands.h"
#include "app/FileCommandsModule.h"
#include "app/PrintCommands.h"
#include "app/SettingsCommandsModule.h"

void RegisterCommandModules(CommandContext& context) {
  RegisterFrameCommands(context);
  RegisterDialogHooks(context);
  RegisterEditCommands(context);
  RegisterFileCommands(context);
  RegisterSettingsCommands(context);
  RegisterPrintCommands(context);
}
