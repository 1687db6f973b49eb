// The library's notifier where Qt is linked: a modal warning box when the caller runs a Qt
// application on this thread, so a desktop program sees the message where its user looks; from
// any other thread, or in a program without Qt widgets, one line on stderr instead.
#include "dxfconv/OvrinNotifierQt.h"

#include <QApplication>
#include <QMessageBox>
#include <QString>
#include <QThread>

#include "dxfconv/OvrinNotifier.h"

bool OvrinCanShowBox() {
  auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  return app != nullptr && QThread::currentThread() == app->thread();
}

std::unique_ptr<QMessageBox> MakeOvrinBox(std::string_view message) {
  auto box = std::make_unique<QMessageBox>(
      QMessageBox::Warning, QStringLiteral("Ovrin"),
      QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size())), QMessageBox::Ok);
  return box;
}

namespace {
class QtOvrinNotifier : public OvrinNotifier {
 public:
  void Notify(std::string_view message) override {
    if (!OvrinCanShowBox()) {
      plain_.Notify(message);
      return;
    }
    MakeOvrinBox(message)->exec();
  }

 private:
  StderrOvrinNotifier plain_;
};
}  // namespace

OvrinNotifier& DefaultOvrinNotifier() {
  static QtOvrinNotifier notifier;
  return notifier;
}
