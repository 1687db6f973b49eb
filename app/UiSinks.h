// The view's ends of the channels from code without a window: the report sink of the worker
// threads, the message sink of the model and settings, and the document's wait cursor and save
// dialog. Every box goes through the prompter.
#pragma once

#include <QObject>
#include <functional>

#include "model/document/Document.h"
#include "settings/Messages.h"
#include "settings/ReportChannel.h"

class QWidget;

// Reports run on the view's thread: a worker's report posts a queued call of RunPending and the
// worker waits until its report has been handled (a box holds it until closed).
class ViewReportSink : public QueuedReportSink {
 public:
  // context: the object whose thread runs the reports; handle: the view's OnViewStatus.
  ViewReportSink(QObject* context, std::function<void(int, int)> handle);
  // Closed while this part still stands, so no worker calls Notify into a half-destroyed sink.
  ~ViewReportSink() override { Close(); }

 protected:
  void Handle(int group, int item) override { handle_(group, item); }
  void Notify() override;

 private:
  QObject* context_;
  std::function<void(int, int)> handle_;
};

// A message on the user-interface thread is a box at once. From another thread it becomes the
// pending message and the report (100, 0); one lock makes each box show its own text.
class UiMessageSink : public MessageSink {
 public:
  UiMessageSink();
  void ShowMessage(int group, int item, const std::string& text) override;

 private:
  Qt::HANDLE uiThread_;
};

// The document's wait cursor and save dialog.
class QtDocumentUi : public DocumentUi {
 public:
  explicit QtDocumentUi(QWidget* parent) : parent_(parent) {}
  void BeginWaitCursor() override;
  void EndWaitCursor() override;
  bool AskSavePath(const std::string& title, const std::string& filter, const std::string& defaultName,
                   std::string& path) override;

 private:
  QWidget* parent_;
};
