// Every message box and question of the application goes through one prompter, so that tests
// answer them and no code below the window decides how a box looks. The application installs a
// prompter that shows a modal box on the user-interface thread; tests install a scripted fake.
#pragma once

#include <string>

enum class PromptButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class PromptIcon { Information, Warning, Question, Error };
enum class PromptAnswer { Ok, Cancel, Yes, No };

struct PromptRequest {
  std::string caption;  // empty: the program's own caption
  std::string text;
  PromptButtons buttons = PromptButtons::Ok;
  PromptIcon icon = PromptIcon::Information;
  int group = -1, item = -1;  // where the text came from in the text table, when it did
};

class Prompter {
 public:
  virtual ~Prompter() = default;
  // Called on the user-interface thread; returns when the operator has answered.
  virtual PromptAnswer Ask(const PromptRequest& request) = 0;
};

// Returns the prompter installed before. Null: boxes go to standard error and are answered with
// the safe choice (Cancel where there is one, else No, else Ok).
Prompter* SetPrompter(Prompter* prompter);

PromptAnswer Prompt(const PromptRequest& request);
// A box with text (group, item) of the text table in the current language; the caption is
// (captionGroup, captionItem) when given, else the program's own.
PromptAnswer PromptTable(int group, int item, PromptButtons buttons = PromptButtons::Ok,
                         PromptIcon icon = PromptIcon::Information, int captionGroup = -1,
                         int captionItem = -1);
// A box with a text made by the caller.
PromptAnswer PromptText(const std::string& text, PromptButtons buttons = PromptButtons::Ok,
                        PromptIcon icon = PromptIcon::Information, const std::string& caption = {});
