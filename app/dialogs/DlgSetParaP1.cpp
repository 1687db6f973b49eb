// The "Target Device" page: the machine from the device list and its working size, the page
// split, the half-cut style with its dash length, and the width type, whose switch is written to
// "Para.ini" at once. The machine size is shown read-only and the hidden deep-cut value carried:
// neither is the operator's to type, so neither can keep the sheet from being confirmed.
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "app/dialogs/DeviceListModel.h"
#include "app/dialogs/DialogButtons.h"
#include "app/dialogs/DialogSupport.h"
#include "app/dialogs/EditDevice.h"
#include "app/dialogs/PanelWidthDialog.h"
#include "app/dialogs/ParaPages.h"
#include "settings/AppGlobals.h"
#include "settings/ParaFile.h"

namespace {
constexpr float kNoDeviceLength = 1500.0f;
constexpr float kNoDeviceWidth = 1200.0f;
}  // namespace

CDlgSetParaP1::CDlgSetParaP1(QWidget* parent, ParaSheetValues& values) : ParaPage(parent, values) {
  runDeviceEditor = [](QWidget* owner) {
    CEditDevice editor(owner);
    return editor.exec();
  };
  runPanelWidths = [](QWidget* owner) { RunPanelWidthDialog(owner); };

  // Machine and its size.
  auto* deviceBox = Named(new QGroupBox(UIText(1, 2), this), 1069);
  m_devices = Named(new QComboBox(deviceBox), 1009);
  m_devices->setMinimumWidth(240);
  m_edit = MakeIconButton(deviceBox, 1042, QStyle::SP_FileDialogDetailedView, UIText(1, 8));
  auto* deviceRow = new QHBoxLayout(deviceBox);
  deviceRow->addWidget(m_devices, 1);
  deviceRow->addWidget(m_edit);

  auto* sizeBox = Named(new QGroupBox(UIText(1, 3), this), 1070);
  m_length = Named(new QLineEdit(sizeBox), 1010);
  m_width = Named(new QLineEdit(sizeBox), 1011);
  for (QLineEdit* field : {m_length, m_width}) {
    field->setReadOnly(true);
    field->setMaximumWidth(140);
  }
  auto* sizeGrid = new QGridLayout(sizeBox);
  sizeGrid->addWidget(Named(new QLabel(UIText(1, 5), sizeBox), 1072), 0, 0);
  sizeGrid->addWidget(m_length, 0, 1);
  sizeGrid->addWidget(new QLabel(QStringLiteral("mm"), sizeBox), 0, 2);
  sizeGrid->addWidget(Named(new QLabel(UIText(1, 6), sizeBox), 1073), 1, 0);
  sizeGrid->addWidget(m_width, 1, 1);
  sizeGrid->addWidget(new QLabel(QStringLiteral("mm"), sizeBox), 1, 2);
  auto* note = Named(new QLabel(UIText(1, 7), sizeBox), 1074);
  note->setWordWrap(true);
  sizeGrid->addWidget(note, 2, 0, 1, 4);
  sizeGrid->setColumnStretch(3, 1);

  // Page split and half cuts.
  auto* splitBox = Named(new QGroupBox(UIText(1, 4), this), 1071);
  m_spType = Named(new QComboBox(splitBox), 1048);
  m_spType->addItem(UIText(1, 0));
  m_spType->addItem(UIText(1, 1));
  (new QHBoxLayout(splitBox))->addWidget(m_spType);

  auto* halfBox = Named(new QGroupBox(UIText(1, 9), this), 1075);
  m_halfCut = Named(new QComboBox(halfBox), 1049);
  m_halfCut->addItem(UIText(1, 11));
  m_halfCut->addItem(UIText(1, 12));
  m_dash = Named(new QLineEdit(halfBox), 1012);
  m_dash->setMaxLength(2);
  m_dash->setMaximumWidth(60);
  auto* halfRow = new QHBoxLayout(halfBox);
  halfRow->addWidget(m_halfCut, 1);
  halfRow->addWidget(Named(new QLabel(UIText(1, 10), halfBox), 1076));
  halfRow->addWidget(m_dash);

  // Width type.
  auto* styleBox = Named(new QGroupBox(UIText(1, 13), this), 1141);
  m_variable = Named(new QCheckBox(UIText(1, 14), styleBox), 1137);
  m_widthSet = Named(new QPushButton(UIText(1, 15), styleBox), 1041);
  m_widthSet->setMinimumHeight(30);
  auto* styleRow = new QHBoxLayout(styleBox);
  styleRow->addWidget(m_variable);
  styleRow->addStretch(1);
  styleRow->addWidget(m_widthSet);

  // Deep cut: its controls exist for the exchange but stay hidden.
  auto* deepBox = Named(new QGroupBox(this), 1077);
  m_deepCutSwitch = Named(new QCheckBox(deepBox), 1117);
  m_deepCut = Named(new QLineEdit(deepBox), 1013);
  m_deepCut->setMaxLength(4);
  auto* deepRow = new QHBoxLayout(deepBox);
  deepRow->addWidget(m_deepCutSwitch);
  deepRow->addWidget(Named(new QLabel(deepBox), 1079));
  deepRow->addWidget(m_deepCut);
  deepRow->addWidget(Named(new QLabel(deepBox), 1078));
  deepRow->addWidget(Named(new QLabel(deepBox), 1118));

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(deviceBox);
  layout->addWidget(sizeBox);
  auto* middle = new QHBoxLayout;
  middle->addWidget(splitBox, 1);
  middle->addWidget(halfBox, 1);
  layout->addLayout(middle);
  layout->addWidget(styleBox);
  layout->addWidget(deepBox);
  layout->addStretch(1);

  // The dash length is the one number the operator types here.
  m_exchange.AddInt(m_dash, &v.dashLength, 1, 99);

  fillDeviceList();
  exchangeToControls();

  m_deepCutSwitch->setChecked(g_deepCutCheck != 0);
  m_deepCutSwitch->setEnabled(g_deviceType == 1);
  m_deepCut->setEnabled(g_deviceType == 1 && m_deepCutSwitch->isChecked());
  m_variable->setChecked(g_visionFlag != 0);
  updateVisionEnables();
  for (QWidget* w : {static_cast<QWidget*>(m_deepCutSwitch), static_cast<QWidget*>(m_deepCut),
                     static_cast<QWidget*>(deepBox)})
    w->hide();

  connect(m_devices, &QComboBox::currentIndexChanged, this, &CDlgSetParaP1::onDeviceSelected);
  connect(m_halfCut, &QComboBox::currentIndexChanged, this, &CDlgSetParaP1::onHalfCutStyle);
  connect(m_deepCutSwitch, &QCheckBox::clicked, this, &CDlgSetParaP1::onDeepCutSwitch);
  connect(m_variable, &QCheckBox::clicked, this, &CDlgSetParaP1::onVariable);
  connect(m_edit, &QPushButton::clicked, this, &CDlgSetParaP1::onEdit);
  connect(m_widthSet, &QPushButton::clicked, this, &CDlgSetParaP1::onWidthSet);
}

void CDlgSetParaP1::listDevices() {
  const QSignalBlocker block(m_devices);
  m_devices->clear();
  for (int i = 0; i < g_deviceCount; ++i) m_devices->addItem(Utf8(DeviceNameForDisplay(g_devices[i].name)));
}

void CDlgSetParaP1::fillDeviceList() {
  listDevices();
  const QSignalBlocker block(m_devices);
  if (g_deviceCount > 0 && v.outputDevice >= 0 && v.outputDevice < g_deviceCount) {
    m_devices->setCurrentIndex(v.outputDevice);
    v.deviceLength = g_devices[v.outputDevice].length;
    v.deviceWidth = g_devices[v.outputDevice].width;
  } else {
    m_devices->setCurrentIndex(-1);
    v.outputDevice = -1;
    v.deviceLength = kNoDeviceLength;
    v.deviceWidth = kNoDeviceWidth;
  }
}

void CDlgSetParaP1::showDeviceSize() {
  m_length->setText(Utf8(FormatFieldReal(v.deviceLength)));
  m_width->setText(Utf8(FormatFieldReal(v.deviceWidth)));
}

void CDlgSetParaP1::exchangeToControls() {
  showDeviceSize();
  m_exchange.ToControls();
  m_deepCut->setText(Utf8(FormatFieldInt(v.deepCutP)));
  const QSignalBlocker b1(m_devices), b2(m_spType), b3(m_halfCut);
  m_devices->setCurrentIndex(v.outputDevice >= 0 && v.outputDevice < m_devices->count() ? v.outputDevice : -1);
  m_spType->setCurrentIndex(v.spType >= 0 && v.spType < m_spType->count() ? v.spType : -1);
  m_halfCut->setCurrentIndex(v.halfCutType >= 0 && v.halfCutType < m_halfCut->count() ? v.halfCutType : -1);
  m_dash->setEnabled(v.halfCutType == 1);
}

bool CDlgSetParaP1::exchangeFromControls() {
  // The machine size (shown read-only) and the deep-cut value (hidden) are carried as they are.
  m_refused = nullptr;
  if (!m_exchange.FromControls()) {
    m_refused = m_exchange.LastRefused();
    return false;
  }
  v.outputDevice = m_devices->currentIndex();
  v.spType = m_spType->currentIndex();
  v.halfCutType = m_halfCut->currentIndex();
  return true;
}

void CDlgSetParaP1::onDeviceSelected(int index) {
  v.outputDevice = index;
  if (index < 0 || index >= g_deviceCount) {
    v.deviceLength = kNoDeviceLength;
    v.deviceWidth = kNoDeviceWidth;
  } else {
    v.deviceLength = g_devices[index].length;
    v.deviceWidth = g_devices[index].width;
  }
  showDeviceSize();
}

void CDlgSetParaP1::onEdit() {
  const QString noted = m_devices->currentText();
  const int notedSplit = m_spType->currentIndex();
  if (runDeviceEditor(this) != CEditDevice::kSaved) return;

  listDevices();
  v.spType = notedSplit;
  {
    const QSignalBlocker block(m_spType);
    m_spType->setCurrentIndex(notedSplit);
  }
  // The machine in use, found again by its name; a renamed or deleted machine leaves none
  // selected rather than showing another one as if it were in use.
  int index = -1;
  for (int i = 0; i < m_devices->count() && !noted.isEmpty(); ++i) {
    if (m_devices->itemText(i).compare(noted, Qt::CaseInsensitive) == 0) {
      index = i;
      break;
    }
  }
  {
    const QSignalBlocker block(m_devices);
    m_devices->setCurrentIndex(index);
  }
  onDeviceSelected(index);
}

void CDlgSetParaP1::onWidthSet() { runPanelWidths(this); }

void CDlgSetParaP1::onVariable(bool ticked) {
  g_visionFlag = ticked ? 1 : 0;
  updateVisionEnables();
  WriteParaValue("VisionFlag", g_visionFlag);
}

void CDlgSetParaP1::onHalfCutStyle(int index) { m_dash->setEnabled(index != 0); }

void CDlgSetParaP1::onDeepCutSwitch(bool ticked) {
  v.deepCutCheck = ticked ? 1 : 0;
  m_deepCut->setEnabled(ticked);
}

void CDlgSetParaP1::updateVisionEnables() {
  const bool variable = g_visionFlag != 0;
  m_widthSet->setEnabled(variable);
  m_edit->setEnabled(!variable);
  m_devices->setEnabled(!variable);
  m_length->setEnabled(!variable);
  m_width->setEnabled(!variable);
}
