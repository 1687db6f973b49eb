// The device list editor: the machines the operator can choose on the target-device page, each
// with its working length and width. The dialog is a thin skin over DeviceListModel, which holds
// the working copy, the edit modes and the checks; OK writes "deviceList.txt" and the table.
#pragma once

#include <QDialog>

#include "app/dialogs/DeviceListModel.h"

class QLineEdit;
class QListWidget;
class QPushButton;

class CEditDevice : public QDialog {
  Q_OBJECT
 public:
  explicit CEditDevice(QWidget* parent);

  // The results of the dialog: the list was saved / the dialog was cancelled.
  static constexpr int kSaved = 100;
  static constexpr int kCancelled = 1;

  // The buttons' handlers, for the buttons and for tests.
  void modify();
  void add();
  void remove();
  bool save();
  // OK: writes the list; false (the dialog stays open) when the file could not be written.
  bool tryAccept();
  void cancel();
  // Escape and the window's close box cancel as the Cancel button does.
  void reject() override { cancel(); }

  const DeviceListModel& model() const { return m_model; }

 private:
  void fillList();
  void showCurrent();
  void applyEnables(const DeviceEditEnables& enables);
  void onSelection(int row);

  DeviceListModel m_model;
  QListWidget* m_list = nullptr;
  QLineEdit* m_name = nullptr;
  QLineEdit* m_length = nullptr;
  QLineEdit* m_width = nullptr;
  QPushButton* m_okButton = nullptr;
  QPushButton* m_cancelButton = nullptr;
  QPushButton* m_modifyButton = nullptr;
  QPushButton* m_addButton = nullptr;
  QPushButton* m_deleteButton = nullptr;
  QPushButton* m_saveButton = nullptr;
};
