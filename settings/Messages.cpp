// The message channel of code without a window.
#include "settings/Messages.h"

#include <atomic>
#include <cstdio>

#include "settings/AppGlobals.h"
#include "settings/TextTable.h"

namespace {
std::atomic<MessageSink*> g_messageSink{nullptr};
}

MessageSink* SetMessageSink(MessageSink* sink) { return g_messageSink.exchange(sink); }

void ShowMessageText(int group, int item, const std::string& text) {
  // Loading the pointer once keeps the test and the call on the same sink, even when another
  // thread calls SetMessageSink in between; a second load could return null after the test.
  if (MessageSink* sink = g_messageSink.load()) {
    sink->ShowMessage(group, item, text);
    return;
  }
  std::fprintf(stderr, "%s\n", text.c_str());
}

void ShowMessage(int group, int item) { ShowMessageText(group, item, GetUIText(group, item)); }
