// The panel-width dialog "Set the Width of Vision": how many panels a job of width type 1 is
// split into and the width in millimetres of each panel but the last, which takes the rest.
// OK stores them in g_panelWidths and g_visionPageCount; with a plot loaded the page values
// are worked out again through the handler the view installs.
#pragma once

#include <QDialog>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;

// Runs the dialog modally; true when it was closed with OK.
bool RunPanelWidthDialog(QWidget* parent);

// Called after OK changed the panels; with a plot loaded the view works out the page values
// again (CBrelunsoft1Doc::UpdateModelExtents) and lays itself out anew. Returns the handler
// installed before.
std::function<void()> SetPanelWidthsChangedHandler(std::function<void()> handler);

class VisionWithSet : public QDialog {
  Q_OBJECT
 public:
  explicit VisionWithSet(QWidget* parent);
  // OK: checks the widths of the panels in use; stores them and accepts when they pass.
  bool tryAccept();
  // The panel count chosen (1..10).
  int panelCount() const;
  void setPanelCount(int count);
  QLineEdit* widthField(int panel) const;

 private:
  void updateFields();
  void updateTotal();

  QComboBox* m_count = nullptr;
  QLineEdit* m_widths[9] = {};
  QLabel* m_total = nullptr;
};
