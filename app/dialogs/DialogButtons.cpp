// Icon buttons of the dialogs.
#include "app/dialogs/DialogButtons.h"

#include <QApplication>
#include <QPushButton>

QPushButton* MakeIconButton(QWidget* parent, int id, QStyle::StandardPixmap icon, const QString& text) {
  auto* button = Named(new QPushButton(text, parent), id);
  button->setIcon(QApplication::style()->standardIcon(icon));
  button->setIconSize(QSize(32, 32));
  button->setMinimumSize(80, 38);
  return button;
}
