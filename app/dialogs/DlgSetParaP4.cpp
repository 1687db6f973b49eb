// The "Output Mode" page: the output order, the combining of line points, the distance under
// which close points are deleted, and the knife compensation's add length, length limit and
// angle range. The three compensation switches change at once.
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "app/dialogs/DialogButtons.h"
#include "app/dialogs/DialogSupport.h"
#include "app/dialogs/ParaPages.h"
#include "settings/AppGlobals.h"

namespace {

QLineEdit* NumberField(QWidget* parent, int id, int maxChars) {
  auto* field = Named(new QLineEdit(parent), id);
  field->setMaxLength(maxChars);
  field->setMaximumWidth(70);
  return field;
}

QLabel* Note(QWidget* parent, int id, const QString& text) {
  auto* label = Named(new QLabel(text, parent), id);
  label->setWordWrap(true);
  return label;
}

}  // namespace

CDlgSetParaP4::CDlgSetParaP4(QWidget* parent, ParaSheetValues& values) : ParaPage(parent, values) {
  auto* orderBox = Named(new QGroupBox(UIText(15, 2), this), 1075);
  m_order = Named(new QComboBox(orderBox), 1106);
  m_order->addItem(UIText(15, 0));
  if (g_deviceType == 0) m_order->addItem(UIText(15, 1));
  m_order->addItem(UIText(15, 10));
  auto* orderLayout = new QVBoxLayout(orderBox);
  orderLayout->addWidget(m_order);
  orderLayout->addWidget(Note(orderBox, 1085, UIText(15, 3)));

  auto* combineBox = Named(new QGroupBox(UIText(15, 4), this), 1076);
  m_combine = Named(new QComboBox(combineBox), 1111);
  m_combine->addItem(UIText(15, 8));
  m_combine->addItem(UIText(15, 9));
  m_lineLength = NumberField(combineBox, 1107, 4);
  m_lineAngle = NumberField(combineBox, 1108, 2);
  auto* combineGrid = new QGridLayout(combineBox);
  combineGrid->addWidget(m_combine, 0, 0, 1, 4);
  combineGrid->addWidget(Named(new QLabel(UIText(15, 6), combineBox), 1109), 1, 0);
  combineGrid->addWidget(m_lineLength, 1, 1);
  combineGrid->addWidget(Named(new QLabel(UIText(15, 7), combineBox), 1110), 1, 2);
  combineGrid->addWidget(m_lineAngle, 1, 3);
  combineGrid->addWidget(Note(combineBox, 1086, UIText(15, 5)), 2, 0, 1, 4);

  auto* closeBox = Named(new QGroupBox(UIText(15, 13), this), 1077);
  m_juli = NumberField(closeBox, 1113, 2);
  auto* closeRow = new QHBoxLayout(closeBox);
  closeRow->addWidget(Named(new QLabel(UIText(15, 12), closeBox), 1112));
  closeRow->addWidget(m_juli);
  closeRow->addStretch(1);

  auto* knifeBox = new QGroupBox(this);
  m_knifeCom = Named(new QCheckBox(UIText(15, 14), knifeBox), 1116);
  m_checkMinLen = Named(new QCheckBox(UIText(15, 15), knifeBox), 1117);
  m_checkAngleRange = Named(new QCheckBox(UIText(15, 16), knifeBox), 1122);
  m_buLen = NumberField(knifeBox, 1115, 4);
  m_minLen = NumberField(knifeBox, 1118, 4);
  m_angle1 = NumberField(knifeBox, 1120, 3);
  m_angle2 = NumberField(knifeBox, 1121, 3);
  auto* knifeGrid = new QGridLayout(knifeBox);
  knifeGrid->addWidget(m_knifeCom, 0, 0, 1, 4);
  knifeGrid->addWidget(Named(new QLabel(UIText(15, 17), knifeBox), 1114), 1, 0);
  knifeGrid->addWidget(m_buLen, 1, 1);
  knifeGrid->addWidget(m_checkMinLen, 2, 0);
  knifeGrid->addWidget(m_minLen, 2, 1);
  knifeGrid->addWidget(m_checkAngleRange, 3, 0);
  knifeGrid->addWidget(m_angle1, 3, 1);
  knifeGrid->addWidget(new QLabel(QStringLiteral("~"), knifeBox), 3, 2);
  knifeGrid->addWidget(m_angle2, 3, 3);
  knifeGrid->addWidget(Note(knifeBox, 1087, UIText(15, 11)), 4, 0, 1, 5);
  knifeGrid->setColumnStretch(4, 1);

  auto* layout = new QGridLayout(this);
  layout->addWidget(orderBox, 0, 0);
  layout->addWidget(combineBox, 0, 1);
  layout->addWidget(closeBox, 1, 0, Qt::AlignTop);
  layout->addWidget(knifeBox, 1, 1);
  layout->setRowStretch(2, 1);
  layout->setColumnStretch(0, 1);
  layout->setColumnStretch(1, 1);

  m_before.AddInt(m_lineLength, &v.lineLength, 1, 1500);
  m_before.AddInt(m_lineAngle, &v.lineAngle, 1, 10);
  m_before.AddInt(m_juli, &v.juli, 1, 20);
  m_after.AddInt(m_buLen, &v.buLen, 500, 5000);
  m_after.AddInt(m_minLen, &v.minLen, 1, 5000);
  m_after.AddInt(m_angle1, &v.angle1, 0, 180);
  m_after.AddInt(m_angle2, &v.angle2, 0, 180);

  exchangeToControls();
  m_knifeCom->setChecked(g_knifeCom != 0);
  m_checkMinLen->setChecked(g_checkMinLen != 0);
  m_checkAngleRange->setChecked(g_checkAngleRange != 0);
  updateKnifeEnables();

  connect(m_combine, &QComboBox::currentIndexChanged, this, &CDlgSetParaP4::onCombineChoice);
  connect(m_knifeCom, &QCheckBox::clicked, this, &CDlgSetParaP4::onKnifeComSwitch);
  connect(m_checkMinLen, &QCheckBox::clicked, this, &CDlgSetParaP4::onMinLenSwitch);
  connect(m_checkAngleRange, &QCheckBox::clicked, this, &CDlgSetParaP4::onAngleRangeSwitch);
}

void CDlgSetParaP4::exchangeToControls() {
  m_before.ToControls();
  m_after.ToControls();
  const QSignalBlocker b1(m_order), b2(m_combine);
  m_order->setCurrentIndex(v.printType >= 0 && v.printType < m_order->count() ? v.printType : -1);
  m_combine->setCurrentIndex(v.combineLine >= 0 && v.combineLine < m_combine->count() ? v.combineLine : -1);
  m_lineLength->setEnabled(v.combineLine != 0);
  m_lineAngle->setEnabled(v.combineLine != 0);
}

bool CDlgSetParaP4::exchangeFromControls() {
  m_refused = nullptr;
  if (!m_before.FromControls()) {
    m_refused = m_before.LastRefused();
    return false;
  }
  v.printType = m_order->currentIndex();
  v.combineLine = m_combine->currentIndex();
  if (!m_after.FromControls()) {
    m_refused = m_after.LastRefused();
    return false;
  }
  return true;
}

void CDlgSetParaP4::onCombineChoice(int index) {
  m_lineLength->setEnabled(index != 0);
  m_lineAngle->setEnabled(index != 0);
}

void CDlgSetParaP4::onKnifeComSwitch(bool ticked) {
  g_knifeCom = ticked ? 1 : 0;
  if (ticked) {
    g_checkMinLen = m_checkMinLen->isChecked() ? 1 : 0;
    g_checkAngleRange = m_checkAngleRange->isChecked() ? 1 : 0;
  }
  updateKnifeEnables();
}

void CDlgSetParaP4::onMinLenSwitch(bool ticked) {
  g_checkMinLen = ticked ? 1 : 0;
  updateKnifeEnables();
}

void CDlgSetParaP4::onAngleRangeSwitch(bool ticked) {
  g_checkAngleRange = ticked ? 1 : 0;
  updateKnifeEnables();
}

void CDlgSetParaP4::updateKnifeEnables() {
  const bool on = m_knifeCom->isChecked();
  m_buLen->setEnabled(on);
  m_checkMinLen->setEnabled(on);
  m_checkAngleRange->setEnabled(on);
  m_minLen->setEnabled(on && m_checkMinLen->isChecked());
  m_angle1->setEnabled(on && m_checkAngleRange->isChecked());
  m_angle2->setEnabled(on && m_checkAngleRange->isChecked());
}
