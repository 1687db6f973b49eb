// QSystemTrayIcon's activations turned into left and right clicks.
#include "app/QtTrayIcon.h"

#include <QSystemTrayIcon>

#include "app/dialogs/DialogSupport.h"

QtTrayIcon::QtTrayIcon(const QIcon& icon) : icon_(std::make_unique<QSystemTrayIcon>(icon)) {
  // The lambda may hold this because the connection ends with icon_, which this object owns.
  // onClick is tested at each click, so it can be set after construction or left empty.
  QObject::connect(icon_.get(), &QSystemTrayIcon::activated, [this](QSystemTrayIcon::ActivationReason reason) {
    if (!onClick) return;
    // Trigger and DoubleClick both count as a left click; a middle click matches neither test and
    // is ignored.
    if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick) onClick(Click::Left);
    if (reason == QSystemTrayIcon::Context) onClick(Click::Right);
  });
}

QtTrayIcon::~QtTrayIcon() = default;

bool QtTrayIcon::Available() const { return QSystemTrayIcon::isSystemTrayAvailable(); }
void QtTrayIcon::Show(const std::string& tip) {
  icon_->setToolTip(Utf8(tip));
  icon_->show();
}
void QtTrayIcon::SetTip(const std::string& tip) { icon_->setToolTip(Utf8(tip)); }
void QtTrayIcon::Hide() { icon_->hide(); }
