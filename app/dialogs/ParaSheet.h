// The parameter sheet "Set Para": three tabbed pages (target device, output port, output mode)
// over a ParaSheetValues, with OK, Cancel and an Apply that stays disabled. A page is made when
// its tab is first shown; leaving a page, or OK, reads and checks its fields, and a page whose
// fields are refused keeps the operator on it.
#pragma once

#include <QDialog>
#include <QPointer>

#include "app/dialogs/ParaPages.h"
#include "app/dialogs/ParaSheetValues.h"

class QPushButton;
class QTabWidget;

// Runs the sheet modally on the values; true when it was closed with OK, and then the values
// hold what the operator set. With Cancel the values are left as they were (the settings that
// change at once have changed all the same).
bool RunParaSheet(QWidget* parent, ParaSheetValues& values);

class CSetParaWnd : public QDialog {
  Q_OBJECT
 public:
  CSetParaWnd(QWidget* parent, const ParaSheetValues& values);

  // What the pages hold now: the values filled in, with what was read from each shown page.
  const ParaSheetValues& values() const { return m_values; }
  // Tab index 0 P1, 1 P2, 2 P4. Showing a tab leaves the current page first (its fields are
  // checked); false when that page refused and stays shown.
  bool showPage(int index);
  int currentPage() const;
  // The page widget once it has been made (its tab shown), else null.
  CDlgSetParaP1* pageP1() const { return m_p1; }
  CDlgSetParaP2* pageP2() const { return m_p2; }
  CDlgSetParaP4* pageP4() const { return m_p4; }
  QTabWidget* tabs() const { return m_tabs; }
  QPushButton* okButton() const { return m_ok; }
  QPushButton* cancelButton() const { return m_cancel; }
  QPushButton* applyButton() const { return m_apply; }

  // OK: reads and checks the current page; accepts the sheet when it passes.
  bool tryAccept();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void makePage(int index);
  bool leavePage(int index);
  void onTabChanged(int index);

  ParaSheetValues m_values;
  QTabWidget* m_tabs = nullptr;
  QPushButton* m_ok = nullptr;
  QPushButton* m_cancel = nullptr;
  QPushButton* m_apply = nullptr;
  QPointer<CDlgSetParaP1> m_p1;
  QPointer<CDlgSetParaP2> m_p2;
  QPointer<CDlgSetParaP4> m_p4;
  int m_shownPage = 0;
};
