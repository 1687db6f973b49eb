// Caption (7,4), texts (7,5) and (7,6), the icon button with text (7,7) that closes the box.
#include "app/AboutBox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/View.h"
#include "app/dialogs/DialogSupport.h"

// Widgets made with this as parent belong to the dialog; the inner layouts are made without a
// parent and get their owner when they are added to another layout.
CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("aboutBox"));
  setWindowTitle(UIText(7, 4));
  auto* icon = new QLabel(this);
  icon->setPixmap(CBrelunsoft1View::ProgramIcon().pixmap(48, 48));
  auto* version = new QLabel(UIText(7, 5), this);
  version->setObjectName(QStringLiteral("control1058"));
  auto* rights = new QLabel(UIText(7, 6), this);
  rights->setObjectName(QStringLiteral("control1059"));
  auto* ok = new QPushButton(CBrelunsoft1View::ProgramIcon(), UIText(7, 7), this);
  // Enter presses this button, which accepts and closes the dialog.
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);

  auto* texts = new QVBoxLayout;
  texts->addWidget(version);
  texts->addWidget(rights);
  auto* top = new QHBoxLayout;
  top->addWidget(icon, 0, Qt::AlignTop);
  top->addSpacing(12);
  top->addLayout(texts, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(ok, 0, Qt::AlignRight);
  // Comes after the layouts are filled, because the size hint is taken from them. A hint of
  // 290x120 gives 360x120; one of 410x120 stays as it is.
  setFixedSize(sizeHint().expandedTo(QSize(360, 0)));
}
