// How the converter library tells its user something: a message box where the calling thread
// runs a Qt application, one line on stderr elsewhere. The conversion only sees this interface,
// so it stays free of Qt and its tests record what it says.
#pragma once

#include <string_view>

class OvrinNotifier {
 public:
  virtual ~OvrinNotifier() = default;
  virtual void Notify(std::string_view message) = 0;
};

// Writes the message and a line end to stderr.
class StderrOvrinNotifier : public OvrinNotifier {
 public:
  void Notify(std::string_view message) override;
};

// The library's own notifier: with Qt, a box when a QApplication runs on the calling thread.
OvrinNotifier& DefaultOvrinNotifier();
