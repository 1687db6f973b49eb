// The tool-slot dialog: a thin window over ToolSlotChoice, which holds the rules and stores
// the slots; the window only shows the choice for the type being edited.
#include "app/dialogs/ToolSlotDialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "app/dialogs/DialogSupport.h"

ToolSlotDialog::ToolSlotDialog(QWidget* parent) : QDialog(parent), m_choice(ToolSlotChoice::FromProgram()) {
  setWindowTitle(UIText(12, 10));

  auto* typeBox = new QGroupBox(UIText(12, 6));
  m_types = new QListWidget;
  for (int type = 0; type < kToolTypeCount; ++type) m_types->addItem(UIText(12, type));
  m_types->setCurrentRow(kToolCut);
  m_types->setFixedWidth(130);
  m_types->setFixedHeight(m_types->sizeHintForRow(0) * kToolTypeCount + 2 * m_types->frameWidth() + 4);
  auto* typeLayout = new QVBoxLayout(typeBox);
  typeLayout->addWidget(m_types);
  typeLayout->addStretch();

  auto* slotBox = new QGroupBox("SP");
  auto* grid = new QGridLayout(slotBox);
  for (int slot = 1; slot <= kSlotCount; ++slot) {
    m_slots[slot] = new QCheckBox(QString("SP%1").arg(slot));
    grid->addWidget(m_slots[slot], (slot - 1) / 4, (slot - 1) % 4);
    connect(m_slots[slot], &QCheckBox::toggled, this, [this, slot](bool on) {
      m_choice.Toggle(slot, currentType(), on);
      showType();
    });
  }

  auto* note = new QLabel(UIText(12, 7));
  note->setWordWrap(true);

  m_ok = new QPushButton(UIText(12, 8));
  m_cancel = new QPushButton(UIText(12, 9));
  m_ok->setDefault(true);
  connect(m_ok, &QPushButton::clicked, this, [this] { tryAccept(); });
  connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(m_types, &QListWidget::currentRowChanged, this, [this] { showType(); });

  auto* top = new QHBoxLayout;
  top->addWidget(typeBox);
  top->addWidget(slotBox, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(m_ok);
  buttons->addWidget(m_cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(note);
  layout->addLayout(buttons);
  setMinimumWidth(460);
  showType();
}

int ToolSlotDialog::currentType() const {
  const int row = m_types->currentRow();
  return row < 0 ? kToolCut : row;
}

void ToolSlotDialog::showType() {
  const int type = currentType();
  for (int slot = 1; slot <= kSlotCount; ++slot) {
    const QSignalBlocker block(m_slots[slot]);
    m_slots[slot]->setChecked(m_choice.Checked(slot, type));
    m_slots[slot]->setEnabled(m_choice.Enabled(slot, type));
  }
}

bool ToolSlotDialog::tryAccept() {
  if (!m_choice.Accept()) return false;
  accept();
  return true;
}

bool RunToolSlotDialog(QWidget* parent) {
  ToolSlotDialog dialog(parent);
  return dialog.exec() == QDialog::Accepted;
}
