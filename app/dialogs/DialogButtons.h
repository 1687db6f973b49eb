// The look the dialogs' push buttons share: a 32 x 32 icon beside the table text, and the
// object name c<id> by which tests find a control on its page.
#pragma once

#include <QStyle>
#include <QString>

class QPushButton;
class QWidget;

QPushButton* MakeIconButton(QWidget* parent, int id, QStyle::StandardPixmap icon, const QString& text);
// Gives a control its name "c<id>" and returns it.
template <class W>
W* Named(W* widget, int id) {
  widget->setObjectName(QStringLiteral("c%1").arg(id));
  return widget;
}
