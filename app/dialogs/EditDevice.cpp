// The device list editor's window: the list, the name and the two sizes, and the buttons Modify,
// Add, Delete, Save, OK and Cancel. Every decision is DeviceListModel's; this only shows it.
#include "app/dialogs/EditDevice.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "app/dialogs/DialogButtons.h"
#include "app/dialogs/DialogSupport.h"

CEditDevice::CEditDevice(QWidget* parent) : QDialog(parent) {
  setWindowTitle(UIText(4, 20));
  m_list = Named(new QListWidget(this), 1041);
  m_list->setMinimumSize(220, 260);
  m_name = Named(new QLineEdit(this), 1047);
  m_length = Named(new QLineEdit(this), 1048);
  m_width = Named(new QLineEdit(this), 1050);
  m_name->setMinimumWidth(220);

  m_okButton = MakeIconButton(this, 1, QStyle::SP_DialogOkButton, UIText(4, 18));
  m_cancelButton = MakeIconButton(this, 2, QStyle::SP_DialogCancelButton, UIText(4, 19));
  m_modifyButton = MakeIconButton(this, 1068, QStyle::SP_FileDialogDetailedView, UIText(4, 14));
  m_addButton = MakeIconButton(this, 1043, QStyle::SP_FileDialogNewFolder, UIText(4, 15));
  m_deleteButton = MakeIconButton(this, 1044, QStyle::SP_TrashIcon, UIText(4, 16));
  m_saveButton = MakeIconButton(this, 1045, QStyle::SP_DialogSaveButton, UIText(4, 17));
  m_okButton->setAutoDefault(false);
  m_cancelButton->setAutoDefault(false);

  auto* fields = new QGridLayout;
  fields->addWidget(Named(new QLabel(UIText(4, 11), this), 1088), 0, 0);
  fields->addWidget(m_name, 0, 1);
  fields->addWidget(Named(new QLabel(UIText(4, 12), this), 1072), 1, 0);
  fields->addWidget(m_length, 1, 1);
  fields->addWidget(Named(new QLabel(UIText(4, 13), this), 1073), 2, 0);
  fields->addWidget(m_width, 2, 1);

  auto* edits = new QGridLayout;
  edits->addWidget(m_modifyButton, 0, 0);
  edits->addWidget(m_addButton, 0, 1);
  edits->addWidget(m_deleteButton, 1, 0);
  edits->addWidget(m_saveButton, 1, 1);

  auto* right = new QVBoxLayout;
  right->addLayout(fields);
  right->addSpacing(12);
  right->addLayout(edits);
  right->addStretch(1);

  auto* top = new QHBoxLayout;
  top->addWidget(m_list, 1);
  top->addLayout(right);

  auto* bottom = new QHBoxLayout;
  bottom->addStretch(1);
  bottom->addWidget(m_okButton);
  bottom->addWidget(m_cancelButton);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(bottom);

  fillList();
  showCurrent();
  applyEnables(m_model.enables());

  connect(m_list, &QListWidget::currentRowChanged, this, &CEditDevice::onSelection);
  connect(m_modifyButton, &QPushButton::clicked, this, &CEditDevice::modify);
  connect(m_addButton, &QPushButton::clicked, this, &CEditDevice::add);
  connect(m_deleteButton, &QPushButton::clicked, this, &CEditDevice::remove);
  connect(m_saveButton, &QPushButton::clicked, this, [this] { save(); });
  connect(m_okButton, &QPushButton::clicked, this, [this] { tryAccept(); });
  connect(m_cancelButton, &QPushButton::clicked, this, &CEditDevice::cancel);
}

void CEditDevice::fillList() {
  const QSignalBlocker block(m_list);
  m_list->clear();
  for (int i = 0; i < m_model.count(); ++i) m_list->addItem(Utf8(m_model.displayName(i)));
  m_list->setCurrentRow(m_model.currentIndex());
  if (m_model.currentIndex() < 0) m_list->clearSelection();
}

void CEditDevice::showCurrent() {
  const DeviceFields f = m_model.fieldsOf(m_model.currentIndex());
  m_name->setText(Utf8(f.name));
  m_length->setText(Utf8(f.length));
  m_width->setText(Utf8(f.width));
}

void CEditDevice::applyEnables(const DeviceEditEnables& e) {
  m_list->setEnabled(e.list);
  m_okButton->setEnabled(e.ok);
  m_cancelButton->setEnabled(e.cancel);
  m_modifyButton->setEnabled(e.modify);
  m_addButton->setEnabled(e.add);
  m_deleteButton->setEnabled(e.remove);
  m_saveButton->setEnabled(e.save);
  m_name->setEnabled(e.fields);
  m_length->setEnabled(e.fields);
  m_width->setEnabled(e.fields);
}

void CEditDevice::onSelection(int row) {
  if (row < 0) return;
  m_model.select(row);
  showCurrent();
}

void CEditDevice::modify() {
  if (!m_model.modify()) return;
  applyEnables(m_model.enables());
}

void CEditDevice::add() {
  DeviceFields fields;
  if (!m_model.add(fields)) return;
  {
    const QSignalBlocker block(m_list);
    m_list->setCurrentRow(-1);
    m_list->clearSelection();
  }
  m_name->setText(Utf8(fields.name));
  m_length->setText(Utf8(fields.length));
  m_width->setText(Utf8(fields.width));
  applyEnables(m_model.enables());
}

bool CEditDevice::save() {
  if (!m_saveButton->isEnabled()) return false;
  const DeviceFields fields{ToUtf8(m_name->text()), ToUtf8(m_length->text()), ToUtf8(m_width->text())};
  if (!m_model.save(fields)) return false;
  fillList();
  applyEnables(m_model.enables());
  return true;
}

void CEditDevice::remove() {
  if (!m_model.remove()) return;
  fillList();
  showCurrent();
  applyEnables(m_model.enables());
}

bool CEditDevice::tryAccept() {
  if (!m_okButton->isEnabled() || !m_model.commit()) return false;
  done(kSaved);
  return true;
}

void CEditDevice::cancel() {
  m_model.cancel();
  done(kCancelled);
}
