// The request is a 4-byte big-endian length and the file's bytes (at most 64 KiB); the answer is
// "ok". Only the same user can connect to the socket.
#include "app/SingleInstance.h"

#include <QCryptographicHash>
#include <QLocalServer>
#include <QLocalSocket>
#include <QtEndian>
#include <unistd.h>

namespace {
constexpr quint32 kMaxRequest = 64 * 1024;
}

QString SingleInstanceName(const std::string& folder) {
  const QByteArray hash =
      QCryptographicHash::hash(QByteArray::fromStdString(folder), QCryptographicHash::Sha1).toHex().left(12);
  return QStringLiteral("brelunsoft-%1-%2").arg(getuid()).arg(QString::fromLatin1(hash));
}

SingleInstance::SingleInstance(QString name, QObject* parent) : QObject(parent), name_(std::move(name)) {}

SingleInstance::~SingleInstance() {
  if (server_) server_->close();
}

bool SingleInstance::HandOver(const std::string& file, int timeoutMs) {
  QLocalSocket socket;
  socket.connectToServer(name_);
  if (!socket.waitForConnected(timeoutMs)) return false;
  QByteArray request(4, '\0');
  qToBigEndian<quint32>(static_cast<quint32>(file.size()), request.data());
  request.append(file.data(), static_cast<qsizetype>(file.size()));
  socket.write(request);
  if (!socket.waitForBytesWritten(timeoutMs)) return false;
  while (socket.bytesAvailable() < 2)
    if (!socket.waitForReadyRead(timeoutMs)) return false;
  return socket.read(2) == "ok";
}

bool SingleInstance::Serve(std::function<void(const std::string& file)> onRequest) {
  onRequest_ = std::move(onRequest);
  server_ = new QLocalServer(this);
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  if (!server_->listen(name_)) {
    // Nobody answered on the name (HandOver failed): a stale socket of a program that died.
    QLocalServer::removeServer(name_);
    if (!server_->listen(name_)) return false;
  }
  connect(server_, &QLocalServer::newConnection, this, [this] {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
      connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
      connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
        if (socket->bytesAvailable() < 4) return;
        quint32 length = qFromBigEndian<quint32>(socket->peek(4).constData());
        if (length > kMaxRequest) {
          socket->abort();
          return;
        }
        if (socket->bytesAvailable() < 4 + qint64(length)) return;
        socket->read(4);
        const QByteArray file = socket->read(length);
        socket->write("ok");
        socket->flush();
        socket->disconnectFromServer();
        if (onRequest_) onRequest_(file.toStdString());
      });
    }
  });
  return true;
}
