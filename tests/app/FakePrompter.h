// A prompter that answers from a script and records what it was asked.
#pragma once

#include <deque>
#include <vector>

#include "app/Prompter.h"

class FakePrompter : public Prompter {
 public:
  FakePrompter() { previous_ = SetPrompter(this); }
  ~FakePrompter() override { SetPrompter(previous_); }
  // Answers given in order; when the script is empty, the first button's answer.
  void Script(std::initializer_list<PromptAnswer> answers) { answers_.insert(answers_.end(), answers); }
  PromptAnswer Ask(const PromptRequest& request) override {
    asked.push_back(request);
    if (!answers_.empty()) {
      PromptAnswer a = answers_.front();
      answers_.pop_front();
      return a;
    }
    return request.buttons == PromptButtons::YesNo || request.buttons == PromptButtons::YesNoCancel
               ? PromptAnswer::Yes
               : PromptAnswer::Ok;
  }
  std::vector<PromptRequest> asked;

 private:
  Prompter* previous_;
  std::deque<PromptAnswer> answers_;
};
