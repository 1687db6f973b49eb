// The unit calibration dialog "Unit adjust": shows an area of known plotter units at its size
// under the current unit factors, takes the size the operator measured it should have, and
// gives the factors that size means (see app/UnitCalibration.h for the formula).
#pragma once

#include <QDialog>
#include <QLineEdit>

#include "app/UnitCalibration.h"
#include "app/dialogs/FieldExchange.h"

class QLabel;
class QLineEdit;
class QPushButton;

class CUnitCheck : public QDialog {
  Q_OBJECT
 public:
  CUnitCheck(QWidget* parent, float factorX, float factorY, const CalibrationArea& area);

  // The factors after OK (or after View): the old ones where a size was left as shown.
  float factorX() const { return m_factorX; }
  float factorY() const { return m_factorY; }
  QLineEdit* adjustedX() const { return m_adjustedX; }
  QLineEdit* adjustedY() const { return m_adjustedY; }
  QPushButton* viewButton() const { return m_view; }
  QPushButton* okButton() const { return m_ok; }
  QLabel* resultLabel() const { return m_result; }

  // View: reads and checks the sizes and shows the factors; false when a size was refused.
  bool showFactors();
  // OK: the same, then accepts.
  bool tryAccept();

 private:
  bool readFactors();

  CalibrationArea m_area;
  float m_oldX, m_oldY;
  float m_factorX, m_factorY;
  float m_shownX, m_shownY;        // the sizes as first shown, in mm
  QString m_shownTextX, m_shownTextY;
  float m_sizeX = 0, m_sizeY = 0;  // the sizes as read
  QLineEdit* m_adjustedX = nullptr;
  QLineEdit* m_adjustedY = nullptr;
  QLabel* m_result = nullptr;
  QPushButton* m_view = nullptr;
  QPushButton* m_ok = nullptr;
  QPushButton* m_cancel = nullptr;
  FieldExchange m_exchange;
};

// Runs the dialog modally; on OK the factors hold the new values and the result is true.
bool RunUnitCheck(QWidget* parent, float& factorX, float& factorY, const CalibrationArea& area);
