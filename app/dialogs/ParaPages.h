// The three pages of the parameter sheet. Each works on the sheet's ParaSheetValues: set-up
// shows them, leaving the page (or OK) reads and checks its fields in their exchange order.
// Controls are named c<id>, unique within their page.
#pragma once

#include <QWidget>
#include <functional>

#include "app/dialogs/FieldExchange.h"
#include "app/dialogs/ParaSheetValues.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class ParaPage : public QWidget {
  Q_OBJECT
 public:
  ParaPage(QWidget* parent, ParaSheetValues& values) : QWidget(parent), v(values) {}
  // Reads and checks the page's fields into the values; false after a refusal.
  virtual bool exchangeFromControls() = 0;
  virtual void exchangeToControls() = 0;
  // The field the last refusal named, to take the focus again.
  QLineEdit* refusedField() const { return m_refused; }

 protected:
  ParaSheetValues& v;
  QLineEdit* m_refused = nullptr;
};

// "Target Device": the machine, the page size, the segmentation mode, the half-cut style and the
// width type with its panel widths.
class CDlgSetParaP1 : public ParaPage {
  Q_OBJECT
 public:
  CDlgSetParaP1(QWidget* parent, ParaSheetValues& values);
  bool exchangeFromControls() override;
  void exchangeToControls() override;

  // The dialogs the page opens; tests put their own in. The device editor returns 100 when the
  // list was saved.
  std::function<int(QWidget*)> runDeviceEditor;
  std::function<void(QWidget*)> runPanelWidths;

  void onEdit();
  void onWidthSet();
  void onVariable(bool ticked);
  void onDeviceSelected(int index);
  void onHalfCutStyle(int index);
  void onDeepCutSwitch(bool ticked);

 private:
  void listDevices();
  void fillDeviceList();
  void showDeviceSize();
  void updateVisionEnables();

  FieldExchange m_exchange;
  QComboBox* m_devices = nullptr;
  QComboBox* m_spType = nullptr;
  QComboBox* m_halfCut = nullptr;
  QLineEdit* m_length = nullptr;
  QLineEdit* m_width = nullptr;
  QLineEdit* m_dash = nullptr;
  QLineEdit* m_deepCut = nullptr;
  QCheckBox* m_deepCutSwitch = nullptr;
  QCheckBox* m_variable = nullptr;
  QPushButton* m_edit = nullptr;
  QPushButton* m_widthSet = nullptr;
};

// "Output Port": serial or network, the serial port and speed, the two network ports.
class CDlgSetParaP2 : public ParaPage {
  Q_OBJECT
 public:
  CDlgSetParaP2(QWidget* parent, ParaSheetValues& values);
  bool exchangeFromControls() override;
  void exchangeToControls() override;
  void onPortSwitch(int port, bool ticked);

 private:
  void updatePortEnables();

  FieldExchange m_exchange;
  QRadioButton* m_serial = nullptr;
  QRadioButton* m_network = nullptr;
  QComboBox* m_port = nullptr;
  QComboBox* m_speed = nullptr;
  QCheckBox* m_port1Switch = nullptr;
  QCheckBox* m_port2Switch = nullptr;
  QLineEdit* m_port1 = nullptr;
  QLineEdit* m_port2 = nullptr;
  QLineEdit* m_ip1 = nullptr;
  QLineEdit* m_ip2 = nullptr;
};

// "Output Mode": the output order, the combining of line points, the close-point distance and
// the knife compensation values.
class CDlgSetParaP4 : public ParaPage {
  Q_OBJECT
 public:
  CDlgSetParaP4(QWidget* parent, ParaSheetValues& values);
  bool exchangeFromControls() override;
  void exchangeToControls() override;
  void onCombineChoice(int index);
  void onKnifeComSwitch(bool ticked);
  void onMinLenSwitch(bool ticked);
  void onAngleRangeSwitch(bool ticked);

 private:
  void updateKnifeEnables();

  FieldExchange m_before;  // the fields before the two lists in the exchange order
  FieldExchange m_after;   // the fields after them
  QComboBox* m_order = nullptr;
  QComboBox* m_combine = nullptr;
  QLineEdit* m_lineLength = nullptr;
  QLineEdit* m_lineAngle = nullptr;
  QLineEdit* m_juli = nullptr;
  QLineEdit* m_buLen = nullptr;
  QLineEdit* m_minLen = nullptr;
  QLineEdit* m_angle1 = nullptr;
  QLineEdit* m_angle2 = nullptr;
  QCheckBox* m_knifeCom = nullptr;
  QCheckBox* m_checkMinLen = nullptr;
  QCheckBox* m_checkAngleRange = nullptr;
};
