// The tray icon of the desktop (QSystemTrayIcon).
#pragma once

#include <QIcon>
#include <memory>

#include "app/TrayIcon.h"

class QSystemTrayIcon;

class QtTrayIcon : public TrayIcon {
 public:
  explicit QtTrayIcon(const QIcon& icon);
  ~QtTrayIcon() override;
  bool Available() const override;
  void Show(const std::string& tip) override;
  void SetTip(const std::string& tip) override;
  void Hide() override;

 private:
  // The type is only declared above, so the destructor is defined in the source file, where
  // QSystemTrayIcon is complete and can be deleted.
  std::unique_ptr<QSystemTrayIcon> icon_;
};
