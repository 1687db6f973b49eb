// A message sink for tests: records each message the program would show the operator, and
// installs itself for as long as it lives.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "settings/Messages.h"

class RecordingMessages : public MessageSink {
 public:
  RecordingMessages() : previous_(SetMessageSink(this)) {}
  ~RecordingMessages() override { SetMessageSink(previous_); }
  RecordingMessages(const RecordingMessages&) = delete;
  RecordingMessages& operator=(const RecordingMessages&) = delete;

  void ShowMessage(int group, int item, const std::string& text) override {
    shown.push_back({group, item});
    texts.push_back(text);
  }

  std::vector<std::pair<int, int>> shown;
  std::vector<std::string> texts;

 private:
  MessageSink* previous_;
};
