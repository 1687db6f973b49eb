// How a command module joins the program. A module (the file commands, printing, editing, the
// settings commands, ...) lives in its own source file and has one registration function that
// receives this context; RegisterCommandModules (CommandModules.cpp) calls each of them once,
// after the frame and the view are built and before the first menu shows. A module defines its
// commands in the registry and may add view hooks (input handlers, paint hook, close steps,
// layout and language listeners, ConfirmDiscard, timers).
#pragma once

class CBrelunsoft1Doc;
class CBrelunsoft1View;
class CMainFrame;
class CommandRegistry;

struct CommandContext {
  CMainFrame& frame;
  CBrelunsoft1View& view;
  CBrelunsoft1Doc& doc;
  CommandRegistry& registry;
};

// The frame's own commands: Exit, About, the language commands, the recent files and the tray
// menu (FrameCommands.cpp).
void RegisterFrameCommands(CommandContext& context);

// Calls every module's registration function, the frame's first.
void RegisterCommandModules(CommandContext& context);
