// Messages for the operator from code that has no window: the model, the importer and the
// settings. The application installs a sink that shows a message box; tests install a
// recording fake. Without a sink, messages go to standard error.
#pragma once

#include <string>

class MessageSink {
 public:
  virtual ~MessageSink() = default;
  // group and item of the text table, and the text already looked up (and formatted).
  virtual void ShowMessage(int group, int item, const std::string& text) = 0;
};

// Returns the sink that was installed before. Null restores standard error.
MessageSink* SetMessageSink(MessageSink* sink);
// Shows (group, item) of the text table in the current language.
void ShowMessage(int group, int item);
// Shows a text made by the caller (a formatted table text); group and item say where it came from.
void ShowMessageText(int group, int item, const std::string& text);
