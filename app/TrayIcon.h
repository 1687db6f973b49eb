// The notification-area icon behind a small interface: the view shows its state in the tip and
// reacts to clicks; tests put a fake in its place, and a desktop without a tray gets none.
#pragma once

#include <functional>
#include <string>

class TrayIcon {
 public:
  enum class Click { Left, Right };
  virtual ~TrayIcon() = default;
  // Whether the desktop shows tray icons at all.
  virtual bool Available() const = 0;
  virtual void Show(const std::string& tip) = 0;
  virtual void SetTip(const std::string& tip) = 0;
  virtual void Hide() = 0;
  // Called on the user-interface thread for each click on the icon.
  std::function<void(Click)> onClick;
};
