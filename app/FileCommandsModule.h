// The file commands joined to the frame and the view: Open, Close, Save, Save PLT File and Save
// Printed File, and the view's ConfirmDiscard(), which every route that replaces the job asks.
#pragma once

#include <functional>
#include <string>

class QWidget;
struct CommandContext;

// The file dialogs the commands show; tests replace them.
struct FileDialogs {
  std::function<bool(QWidget* parent, const std::string& filter, std::string& path)> open;
  std::function<bool(QWidget* parent, const std::string& title, const std::string& filter,
                     const std::string& defaultName, std::string& path)>
      save;
};
// The dialogs in use (Qt's file dialogs unless replaced).
FileDialogs& FileCommandDialogs();

void RegisterFileCommands(CommandContext& context);
