// The "Output Port" page: serial line or network, the serial port and its speed, and the two
// network ports the machines connect to. The port switches change at once (at most one port
// listens); the port numbers go straight into the listeners' values when the page is left. The
// address fields only show which machines are connected: the listeners own those values.
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "app/dialogs/DialogButtons.h"
#include "app/dialogs/DialogSupport.h"
#include "app/dialogs/ParaPages.h"
#include "device/net/NetDevice.h"
#include "settings/AppGlobals.h"

namespace {
// Our own labels of the two port switches (index 0 English, 1 Chinese).
QString PortSwitchText(int port) {
  return g_language == 1 ? QStringLiteral("网口%1").arg(port) : QStringLiteral("Port %1").arg(port);
}
}  // namespace

CDlgSetParaP2::CDlgSetParaP2(QWidget* parent, ParaSheetValues& values) : ParaPage(parent, values) {
  auto* sendBox = Named(new QGroupBox(UIText(2, 0), this), 1075);
  m_serial = Named(new QRadioButton(UIText(2, 8), sendBox), 1012);
  m_network = Named(new QRadioButton(UIText(2, 9), sendBox), 1013);
  // The two radios form one group; with neither ticked (a stored "USB") the type reads as -1.
  auto* group = new QButtonGroup(this);
  group->setExclusive(true);
  group->addButton(m_serial, 0);
  group->addButton(m_network, 1);

  auto* serialBox = new QGroupBox(sendBox);
  m_port = Named(new QComboBox(serialBox), 1015);
  for (const char* name : {"COM1", "COM2", "COM3", "COM4", "COM5", "COM6"}) m_port->addItem(QString::fromLatin1(name));
  m_speed = Named(new QComboBox(serialBox), 1023);
  for (const char* rate : {"115200", "57600", "14400", "19200", "9600", "4800"}) m_speed->addItem(QString::fromLatin1(rate));
  auto* serialGrid = new QGridLayout(serialBox);
  serialGrid->addWidget(Named(new QLabel(UIText(2, 1), serialBox), 1076), 0, 0);
  serialGrid->addWidget(m_port, 0, 1);
  serialGrid->addWidget(Named(new QLabel(UIText(2, 2), serialBox), 1077), 1, 0);
  serialGrid->addWidget(m_speed, 1, 1);
  serialGrid->addWidget(Named(new QLabel(UIText(2, 3), serialBox), 1078), 0, 2);
  serialGrid->addWidget(Named(new QLabel(UIText(2, 4), serialBox), 1079), 1, 2);
  serialGrid->addWidget(Named(new QLabel(UIText(2, 5), serialBox), 1080), 2, 2);
  serialGrid->addWidget(Named(new QLabel(UIText(2, 6), serialBox), 1081), 3, 2);
  serialGrid->setColumnStretch(1, 1);
  serialGrid->setColumnMinimumWidth(2, 160);

  auto* netBox = new QGroupBox(sendBox);
  m_port1Switch = Named(new QCheckBox(PortSwitchText(1), netBox), 1129);
  m_port2Switch = Named(new QCheckBox(PortSwitchText(2), netBox), 1130);
  m_port1 = Named(new QLineEdit(netBox), 1131);
  m_port2 = Named(new QLineEdit(netBox), 1132);
  m_ip1 = Named(new QLineEdit(netBox), 1133);
  m_ip2 = Named(new QLineEdit(netBox), 1134);
  for (QLineEdit* field : {m_port1, m_port2}) {
    field->setMaxLength(5);
    field->setMaximumWidth(80);
  }
  for (QLineEdit* field : {m_ip1, m_ip2}) field->setReadOnly(true);
  auto* netGrid = new QGridLayout(netBox);
  netGrid->addWidget(Named(new QLabel(UIText(2, 1), netBox), 1135), 0, 1);
  netGrid->addWidget(Named(new QLabel(UIText(2, 10), netBox), 1136), 0, 2);
  netGrid->addWidget(m_port1Switch, 1, 0);
  netGrid->addWidget(m_port1, 1, 1);
  netGrid->addWidget(m_ip1, 1, 2);
  netGrid->addWidget(m_port2Switch, 2, 0);
  netGrid->addWidget(m_port2, 2, 1);
  netGrid->addWidget(m_ip2, 2, 2);
  netGrid->setColumnStretch(2, 1);

  auto* sendGrid = new QGridLayout(sendBox);
  sendGrid->addWidget(m_serial, 0, 0, Qt::AlignTop);
  sendGrid->addWidget(serialBox, 0, 1);
  sendGrid->addWidget(m_network, 1, 0, Qt::AlignTop);
  sendGrid->addWidget(netBox, 1, 1);
  sendGrid->setColumnStretch(1, 1);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(sendBox);
  layout->addStretch(1);

  // Listening ports: a number that is no TCP port would be cut to another port.
  m_exchange.Add(m_port1, {FieldKind::Int, 1, 65535, true}, [] { return double(g_netPort1.load()); },
                 [](double port) { g_netPort1 = static_cast<int>(port); });
  m_exchange.Add(m_port2, {FieldKind::Int, 1, 65535, true}, [] { return double(g_netPort2.load()); },
                 [](double port) { g_netPort2 = static_cast<int>(port); });

  exchangeToControls();
  m_port1Switch->setChecked(g_netPort1Enabled != 0);
  m_port2Switch->setChecked(g_netPort2Enabled != 0);
  updatePortEnables();

  connect(m_port1Switch, &QCheckBox::clicked, this, [this](bool ticked) { onPortSwitch(1, ticked); });
  connect(m_port2Switch, &QCheckBox::clicked, this, [this](bool ticked) { onPortSwitch(2, ticked); });
}

void CDlgSetParaP2::exchangeToControls() {
  // An exclusive group cannot show neither radio ticked: lift it while setting them.
  auto* group = m_serial->group();
  group->setExclusive(false);
  m_serial->setChecked(v.outputType == 0);
  m_network->setChecked(v.outputType == 1);
  group->setExclusive(true);
  m_port->setCurrentIndex(v.serialPortCode >= 0 && v.serialPortCode < m_port->count() ? v.serialPortCode : -1);
  m_speed->setCurrentIndex(v.baudIndex >= 0 && v.baudIndex < m_speed->count() ? v.baudIndex : -1);
  m_exchange.ToControls();
  m_ip1->setText(Utf8(g_deviceIp1.Get()));
  m_ip2->setText(Utf8(g_deviceIp2.Get()));
}

bool CDlgSetParaP2::exchangeFromControls() {
  m_refused = nullptr;
  v.outputType = m_serial->isChecked() ? 0 : m_network->isChecked() ? 1 : -1;
  v.serialPortCode = m_port->currentIndex();
  v.baudIndex = m_speed->currentIndex();
  if (!m_exchange.FromControls()) {
    m_refused = m_exchange.LastRefused();
    return false;
  }
  return true;
}

void CDlgSetParaP2::onPortSwitch(int port, bool ticked) {
  std::atomic<int>& mine = port == 1 ? g_netPort1Enabled : g_netPort2Enabled;
  std::atomic<int>& other = port == 1 ? g_netPort2Enabled : g_netPort1Enabled;
  QCheckBox* mySwitch = port == 1 ? m_port1Switch : m_port2Switch;
  QCheckBox* otherSwitch = port == 1 ? m_port2Switch : m_port1Switch;
  mySwitch->setChecked(ticked);
  mine = ticked ? 1 : 0;
  if (ticked) {
    other = 0;
    otherSwitch->setChecked(false);
  }
  updatePortEnables();
}

void CDlgSetParaP2::updatePortEnables() {
  const bool one = m_port1Switch->isChecked(), two = m_port2Switch->isChecked();
  m_port1->setEnabled(one);
  m_ip1->setEnabled(one);
  m_port2->setEnabled(two);
  m_ip2->setEnabled(two);
}
