// Message boxes with the table's texts and the asked buttons; Escape gives the safe answer.
#include "app/QtPrompter.h"

#include <QMessageBox>

#include "app/dialogs/DialogSupport.h"

PromptAnswer QtPrompter::Ask(const PromptRequest& request) {
  // exec() below runs a nested event loop, so timers and queued calls still run while the question
  // is open. Without a parent the box is a top-level window.
  QMessageBox box(parent_);
  box.setWindowTitle(request.caption.empty() ? QStringLiteral("brelunsoft") : Utf8(request.caption));
  box.setText(Utf8(request.text));
  switch (request.icon) {
    case PromptIcon::Information: box.setIcon(QMessageBox::Information); break;
    case PromptIcon::Warning: box.setIcon(QMessageBox::Warning); break;
    case PromptIcon::Question: box.setIcon(QMessageBox::Question); break;
    case PromptIcon::Error: box.setIcon(QMessageBox::Critical); break;
  }
  switch (request.buttons) {
    case PromptButtons::Ok:
      box.setStandardButtons(QMessageBox::Ok);
      box.setEscapeButton(QMessageBox::Ok);
      break;
    case PromptButtons::OkCancel:
      box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
      box.setEscapeButton(QMessageBox::Cancel);
      break;
    case PromptButtons::YesNo:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
      // Closing the box by its title bar counts as Escape, so it also answers No here.
      box.setEscapeButton(QMessageBox::No);
      break;
    case PromptButtons::YesNoCancel:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
      box.setEscapeButton(QMessageBox::Cancel);
      break;
  }
  switch (box.exec()) {
    case QMessageBox::Ok: return PromptAnswer::Ok;
    case QMessageBox::Yes: return PromptAnswer::Yes;
    case QMessageBox::No: return PromptAnswer::No;
    // Cancel arrives here, together with any result that is not one of the buttons above. A box
    // with only Ok has no Cancel to report, so its caller gets Ok however the box was closed.
    default: return request.buttons == PromptButtons::Ok ? PromptAnswer::Ok : PromptAnswer::Cancel;
  }
}
