// The prompter of the running program: a modal QMessageBox on the user-interface thread.
#pragma once

#include "app/Prompter.h"

class QWidget;

class QtPrompter : public Prompter {
 public:
  explicit QtPrompter(QWidget* parent = nullptr) : parent_(parent) {}
  void SetParent(QWidget* parent) { parent_ = parent; }
  PromptAnswer Ask(const PromptRequest& request) override;

 private:
  QWidget* parent_;
};
