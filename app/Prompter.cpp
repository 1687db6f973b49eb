/*
 * Carries a question from code that has no window to whichever prompter is installed. The two
 * helpers only fill a request and end in Prompt, which asks that prompter or, when there is none,
 * prints the text and returns a fixed answer without waiting.
 */
#include "app/Prompter.h"

#include <atomic>
#include <cstdio>

#include "settings/TextTable.h"

namespace {
// Not owned: whoever installs a prompter keeps it alive until it has been swapped out and no Ask
// is still running on it.
std::atomic<Prompter*> g_prompter{nullptr};

PromptAnswer SafeAnswer(PromptButtons buttons) {
  switch (buttons) {
    case PromptButtons::Ok: return PromptAnswer::Ok;
    case PromptButtons::YesNo: return PromptAnswer::No;
    case PromptButtons::OkCancel:
    case PromptButtons::YesNoCancel: return PromptAnswer::Cancel;
  }
  return PromptAnswer::Cancel;
}
}  // namespace

Prompter* SetPrompter(Prompter* prompter) { return g_prompter.exchange(prompter); }

PromptAnswer Prompt(const PromptRequest& request) {
  if (Prompter* p = g_prompter.load()) return p->Ask(request);
  std::fprintf(stderr, "%s%s%s\n", request.caption.c_str(), request.caption.empty() ? "" : ": ",
               request.text.c_str());
  return SafeAnswer(request.buttons);
}

PromptAnswer PromptTable(int group, int item, PromptButtons buttons, PromptIcon icon,
                         int captionGroup, int captionItem) {
  PromptRequest r;
  r.text = GetUIText(group, item);
  if (captionGroup >= 0) r.caption = GetUIText(captionGroup, captionItem);
  r.buttons = buttons;
  r.icon = icon;
  // Kept beside the text so that a prompter can recognise a message whatever the language.
  r.group = group;
  r.item = item;
  return Prompt(r);
}

PromptAnswer PromptText(const std::string& text, PromptButtons buttons, PromptIcon icon,
                        const std::string& caption) {
  PromptRequest r;
  r.text = text;
  r.caption = caption;
  r.buttons = buttons;
  r.icon = icon;
  return Prompt(r);
}
