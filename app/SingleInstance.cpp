// The request is a 4-byte big-endian length and the file's bytes (at most 64 KiB); the answer is
// "ok". The socket lives in the user's own runtime folder when there is one; only the same user
// can connect to it, and a file is handed only to a socket the user owns.
#include "app/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QtEndian>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr quint32 kMaxRequest = 64 * 1024;
}

QString SingleInstanceName(const std::string& folder) {
  const QByteArray hash =
      QCryptographicHash::hash(QByteArray::fromStdString(folder), QCryptographicHash::Sha1).toHex().left(12);
  const QString name = QStringLiteral("brelunsoft-%1-%2").arg(getuid()).arg(QString::fromLatin1(hash));
  // $XDG_RUNTIME_DIR belongs to the user alone; the shared temporary folder is the fallback.
  const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
  struct stat st {};
  if (!runtime.isEmpty() && runtime.startsWith('/') && ::stat(runtime.constData(), &st) == 0 &&
      S_ISDIR(st.st_mode) && st.st_uid == getuid())
    return QString::fromLocal8Bit(runtime) + QLatin1Char('/') + name;
  return name;
}

namespace {
// The socket file behind a name; false when it exists and belongs to another user.
bool OwnedOrAbsent(const QString& name) {
  const QString path = name.startsWith(QLatin1Char('/')) ? name : QDir::tempPath() + QLatin1Char('/') + name;
  struct stat st {};
  if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return true;
  return st.st_uid == getuid();
}
}  // namespace

SingleInstance::SingleInstance(QString name, QObject* parent) : QObject(parent), name_(std::move(name)) {}

SingleInstance::~SingleInstance() {
  if (server_) server_->close();
}

bool SingleInstance::HandOver(const std::string& file, int timeoutMs) {
  if (!OwnedOrAbsent(name_)) return false;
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
