// The tool-slot dialog "SP Settings": which tool type each of the slots SP1..SP8 carries. One
// type is edited at a time from the list; its slots are ticked, the free slots can be ticked,
// and a slot another type holds is disabled until that type lets it go.
#pragma once

#include <QDialog>
#include <array>

#include "app/ToolSlots.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;

class ToolSlotDialog : public QDialog {
  Q_OBJECT
 public:
  explicit ToolSlotDialog(QWidget* parent);

  const ToolSlotChoice& choice() const { return m_choice; }
  QListWidget* typeList() const { return m_types; }
  QCheckBox* slotBox(int slot) const { return m_slots[slot]; }
  QPushButton* okButton() const { return m_ok; }
  // OK: stores the slots, or keeps the dialog open after (12,4).
  bool tryAccept();

 private:
  void showType();
  int currentType() const;

  ToolSlotChoice m_choice;
  QListWidget* m_types = nullptr;
  std::array<QCheckBox*, kSlotCount + 1> m_slots{};
  QPushButton* m_ok = nullptr;
  QPushButton* m_cancel = nullptr;
};

// Runs the dialog modally; true when OK stored new slots.
bool RunToolSlotDialog(QWidget* parent);
