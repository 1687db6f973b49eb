// The trajectory-optimisation dialog: arc, corner, up and down compensation, removal of
// duplicate figures, cut-order optimisation and the cutting direction. One class serves both
// languages (LOCUS Chinese, LOCUS_EN English); the texts are the dialog's own. Switch clicks
// change their setting at once; OK keeps the checked values for this run; Apply checks them too
// and writes the trajectory keys of "Para.ini".
#pragma once

#include <QDialog>

class QAbstractButton;
class QLineEdit;

// Runs the dialog modally: the Chinese dialog when language is 1, else the English one.
void RunTrajectoryDialog(QWidget* parent, int language);

class LOCUS : public QDialog {
  Q_OBJECT
 public:
  // language 1 Chinese (LOCUS), otherwise English (LOCUS_EN).
  LOCUS(QWidget* parent, int language = 1);
  int language() const { return m_language; }

  // OK: the exchange with its range checks; accepts the dialog when every field passes.
  bool tryAccept();
  // Apply: reads the fields, checks their ranges and writes the keys; false when a field was
  // refused (nothing is written then) or "Para.ini" could not take every key.
  bool apply();

 private:
  QLineEdit* addField(int id);
  QAbstractButton* addSwitch(int id, const QString& text);
  bool exchangeFromControls();
  void exchangeToControls();
  void updateEnables();
  void onSwitch(int id, bool ticked);
  void onDirection(int choice);

  int m_language;
  int m_direction = 0;  // the radio group's choice as the exchange reads it
};

// The English twin: the same dialog with its English texts.
class LOCUS_EN : public LOCUS {
  Q_OBJECT
 public:
  explicit LOCUS_EN(QWidget* parent) : LOCUS(parent, 0) {}
};
