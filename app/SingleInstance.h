// One running program per user and program folder: a second start hands its file to the
// running one (or asks it to come to the front) over a local socket and ends. A name that
// nobody answers is left over from a program that died; the new start removes it and serves.
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <string>

class QLocalServer;

// "brelunsoft-<user>-<hash of the folder>".
QString SingleInstanceName(const std::string& folder);

class SingleInstance : public QObject {
 public:
  explicit SingleInstance(QString name, QObject* parent = nullptr);
  ~SingleInstance() override;
  // Asks the running program to open file (empty: to show its window). True when it answered.
  bool HandOver(const std::string& file, int timeoutMs = 2000);
  // Serves later starts: onRequest gets each handed-over file (empty: show the window). False
  // when the name cannot be served.
  bool Serve(std::function<void(const std::string& file)> onRequest);

 private:
  QString name_;
  QLocalServer* server_ = nullptr;
  std::function<void(const std::string&)> onRequest_;
};
