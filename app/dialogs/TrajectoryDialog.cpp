// The trajectory-optimisation dialog in its two languages. Each switch sets its compensation at
// once; the fields go into their settings through the exchange (OK and the direction radios) or
// through Apply, which converts them as the settings reader does, checks the same ranges and
// then writes all trajectory keys in one rewrite of "Para.ini".
#include "app/dialogs/TrajectoryDialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <iterator>
#include <string>
#include <vector>

#include "app/dialogs/DialogButtons.h"
#include "app/dialogs/DialogSupport.h"
#include "app/dialogs/FieldExchange.h"
#include "settings/AppGlobals.h"
#include "settings/ParaFile.h"

namespace {

// The dialog's own texts: {English, Chinese}.
struct Text {
  const char* en;
  const char* zh;
};
const Text kTitle{"Trajectory optimization", "轨迹优化设置"};
const Text kArc{"Arc Com", "圆弧补偿"};
const Text kCorner{"Cor Com", "拐角补偿"};
const Text kUp{"Up Com", "抬刀补偿"};
const Text kDown{"Down Com", "落刀补偿"};
const Text kRadius{"Blade offset (µm):", "刀尖偏移(微米)："};
const Text kAngleFrom{"Angle from (°):", "角度从(°)："};
const Text kAngleTo{"to", "至"};
const Text kShortSegment{"Segments shorter than (µm):", "短线段长度(微米)："};
const Text kAccuracy{"Step angle (°, 0 = 10°):", "离散精度(°，0为10°)："};
const Text kUpLength{"Cut-on length (µm, 0~10000):", "补切长度(微米，0~10000)："};
const Text kDownLength{"Drop distance (µm, 0~10000):", "落刀距离(微米，0~10000)："};
const Text kDuplicate{"Remove figures with duplicate coordinates when reading", "读取文件时删除坐标重复的图形"};
const Text kPathOpt{"Optimise the cut order and set knife drop points on output", "输出时优化切割顺序并自动设置落刀点"};
const Text kDirection{"Cutting direction", "切割方向"};
const Text kKeep{"Keep", "保持原方向"};
const Text kClockwise{"Clockwise", "顺时针"};
const Text kAnticlockwise{"Anticlockwise", "逆时针"};
const Text kOk{"OK", "确定"};
const Text kCancel{"Cancel", "取消"};
const Text kApply{"Apply", "应用"};

// The ten fields in their exchange order, with their settings and ranges.
struct TrajectoryField {
  int id;
  int* value;
  double high;
};
const TrajectoryField kFields[] = {
    {1121, &g_radius1Compen, 10000}, {1050, &g_angle3Compen, 180}, {1049, &g_angle4Compen, 180},
    {1122, &g_length1Compen, 10000}, {1125, &g_radiusCompen, 10000}, {1126, &g_angle5Compen, 180},
    {1051, &g_angle6Compen, 180},    {1128, &g_lengthCompen, 10000}, {1130, &g_length2Compen, 10000},
    {1131, &g_angleCompen, 90},
};

}  // namespace

void RunTrajectoryDialog(QWidget* parent, int language) {
  if (language == 1) {
    LOCUS dialog(parent, 1);
    dialog.exec();
  } else {
    LOCUS_EN dialog(parent);
    dialog.exec();
  }
}

LOCUS::LOCUS(QWidget* parent, int language) : QDialog(parent), m_language(language == 1 ? 1 : 0) {
  auto tr = [this](const Text& t) { return QString::fromUtf8(m_language == 1 ? t.zh : t.en); };
  setWindowTitle(tr(kTitle));

  auto label = [&](QWidget* owner, const Text& t) { return new QLabel(tr(t), owner); };
  auto group = [&](int switchId, const Text& t, QAbstractButton*& sw) {
    auto* box = new QGroupBox(this);
    sw = addSwitch(switchId, tr(t));
    sw->setParent(box);
    return box;
  };

  QAbstractButton* sw = nullptr;
  QGroupBox* arc = group(1120, kArc, sw);
  auto* arcGrid = new QGridLayout(arc);
  arcGrid->addWidget(sw, 0, 0, 1, 4);
  arcGrid->addWidget(label(arc, kRadius), 1, 0);
  arcGrid->addWidget(addField(1121), 1, 1);
  arcGrid->addWidget(label(arc, kShortSegment), 2, 0);
  arcGrid->addWidget(addField(1122), 2, 1);
  arcGrid->addWidget(label(arc, kAngleFrom), 3, 0);
  arcGrid->addWidget(addField(1050), 3, 1);
  arcGrid->addWidget(label(arc, kAngleTo), 3, 2);
  arcGrid->addWidget(addField(1049), 3, 3);

  QGroupBox* corner = group(1124, kCorner, sw);
  auto* cornerGrid = new QGridLayout(corner);
  cornerGrid->addWidget(sw, 0, 0, 1, 4);
  cornerGrid->addWidget(label(corner, kRadius), 1, 0);
  cornerGrid->addWidget(addField(1125), 1, 1);
  cornerGrid->addWidget(label(corner, kAccuracy), 2, 0);
  cornerGrid->addWidget(addField(1131), 2, 1);
  cornerGrid->addWidget(label(corner, kAngleFrom), 3, 0);
  cornerGrid->addWidget(addField(1126), 3, 1);
  cornerGrid->addWidget(label(corner, kAngleTo), 3, 2);
  cornerGrid->addWidget(addField(1051), 3, 3);

  QGroupBox* up = group(1127, kUp, sw);
  auto* upGrid = new QGridLayout(up);
  upGrid->addWidget(sw, 0, 0, 1, 2);
  upGrid->addWidget(label(up, kUpLength), 1, 0);
  upGrid->addWidget(addField(1128), 1, 1);

  QGroupBox* down = group(1129, kDown, sw);
  auto* downGrid = new QGridLayout(down);
  downGrid->addWidget(sw, 0, 0, 1, 2);
  downGrid->addWidget(label(down, kDownLength), 1, 0);
  downGrid->addWidget(addField(1130), 1, 1);

  auto* options = new QGroupBox(this);
  auto* optionsLayout = new QVBoxLayout(options);
  QAbstractButton* duplicate = addSwitch(1132, tr(kDuplicate));
  QAbstractButton* pathOpt = addSwitch(1144, tr(kPathOpt));
  optionsLayout->addWidget(duplicate);
  optionsLayout->addWidget(pathOpt);

  auto* direction = new QGroupBox(tr(kDirection), this);
  auto* directionRow = new QHBoxLayout(direction);
  auto* radios = new QButtonGroup(this);
  const Text* radioTexts[] = {&kKeep, &kClockwise, &kAnticlockwise};
  for (int choice = 0; choice < 3; ++choice) {
    auto* radio = Named(new QRadioButton(tr(*radioTexts[choice]), direction), 1145 + choice);
    radios->addButton(radio, choice);
    directionRow->addWidget(radio);
    connect(radio, &QRadioButton::clicked, this, [this, choice] { onDirection(choice); });
  }
  directionRow->addStretch(1);

  auto* ok = MakeIconButton(this, 1, QStyle::SP_DialogOkButton, tr(kOk));
  auto* cancel = MakeIconButton(this, 2, QStyle::SP_DialogCancelButton, tr(kCancel));
  auto* applyButton = MakeIconButton(this, 1123, QStyle::SP_DialogApplyButton, tr(kApply));
  for (QPushButton* b : {ok, cancel, applyButton}) b->setAutoDefault(false);
  connect(ok, &QPushButton::clicked, this, [this] { tryAccept(); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(applyButton, &QPushButton::clicked, this, [this] { apply(); });

  auto* grid = new QGridLayout;
  grid->addWidget(arc, 0, 0);
  grid->addWidget(corner, 0, 1);
  grid->addWidget(up, 1, 0);
  grid->addWidget(down, 1, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  buttons->addWidget(applyButton);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(options);
  layout->addWidget(direction);
  layout->addLayout(buttons);

  // Set-up: the values into the controls, then the switches and the stored direction.
  exchangeToControls();
  auto tick = [this](int id, int value) { findChild<QAbstractButton*>(QStringLiteral("c%1").arg(id))->setChecked(value != 0); };
  tick(1120, g_cutter3Compen);
  tick(1124, g_cutter1Compen);
  tick(1127, g_cutter2Compen);
  tick(1129, g_cutter4Compen);
  tick(1132, g_cutter5DeleteDuplicate);
  tick(1144, g_pathOpt);
  if (g_cutterDirection >= 0 && g_cutterDirection <= 2) radios->button(g_cutterDirection)->setChecked(true);
  updateEnables();
}

QLineEdit* LOCUS::addField(int id) {
  auto* field = Named(new QLineEdit(this), id);
  field->setMaxLength(9);
  field->setMaximumWidth(80);
  return field;
}

QAbstractButton* LOCUS::addSwitch(int id, const QString& text) {
  auto* box = Named(new QCheckBox(text, this), id);
  connect(box, &QCheckBox::clicked, this, [this, id](bool ticked) { onSwitch(id, ticked); });
  return box;
}

namespace {
QLineEdit* FieldOf(const QWidget* dialog, int id) {
  return dialog->findChild<QLineEdit*>(QStringLiteral("c%1").arg(id));
}
QAbstractButton* ButtonOf(const QWidget* dialog, int id) {
  return dialog->findChild<QAbstractButton*>(QStringLiteral("c%1").arg(id));
}
}  // namespace

void LOCUS::exchangeToControls() {
  for (const TrajectoryField& f : kFields) FieldOf(this, f.id)->setText(QString::number(*f.value));
  ButtonOf(this, 1145 + m_direction)->setChecked(true);
}

bool LOCUS::exchangeFromControls() {
  FieldExchange exchange;
  for (const TrajectoryField& f : kFields) exchange.AddIntRealRange(FieldOf(this, f.id), f.value, 0, f.high);
  if (!exchange.FromControls()) return false;
  m_direction = 0;
  for (int choice = 0; choice < 3; ++choice)
    if (ButtonOf(this, 1145 + choice)->isChecked()) m_direction = choice;
  return true;
}

void LOCUS::updateEnables() {
  auto enable = [this](std::initializer_list<int> ids, int switchId) {
    const bool on = ButtonOf(this, switchId)->isChecked();
    for (int id : ids) FieldOf(this, id)->setEnabled(on);
  };
  enable({1121, 1050, 1049, 1122}, 1120);
  enable({1125, 1126, 1051, 1131}, 1124);
  enable({1128}, 1127);
  enable({1130}, 1129);
}

void LOCUS::onSwitch(int id, bool ticked) {
  const int value = ticked ? 1 : 0;
  switch (id) {
    case 1120: g_cutter3Compen = value; break;
    case 1124: g_cutter1Compen = value; break;
    case 1127: g_cutter2Compen = value; break;
    case 1129: g_cutter4Compen = value; break;
    case 1132: g_cutter5DeleteDuplicate = value; break;
    case 1144: g_pathOpt = static_cast<uint8_t>(value); break;
    default: break;
  }
  updateEnables();
}

void LOCUS::onDirection(int choice) {
  const int before = m_direction;
  if (!exchangeFromControls()) {
    // The click is refused with the field: the radios show the direction in force.
    ButtonOf(this, 1145 + before)->setChecked(true);
    return;
  }
  (void)choice;
  g_cutterDirection = m_direction;
}

bool LOCUS::tryAccept() {
  if (!exchangeFromControls()) return false;
  accept();
  return true;
}

bool LOCUS::apply() {
  // The fields as the settings reader takes numbers; out-of-range values never reach the knife.
  int values[std::size(kFields)];
  for (std::size_t i = 0; i < std::size(kFields); ++i) {
    QLineEdit* field = FieldOf(this, kFields[i].id);
    values[i] = LeadingInt(ToUtf8(field->text()), 9);
    if (!(values[i] >= 0 && values[i] <= kFields[i].high)) {
      RefuseField(field, NumberRangePrompt(0, kFields[i].high));
      return false;
    }
  }
  for (std::size_t i = 0; i < std::size(kFields); ++i) {
    *kFields[i].value = values[i];
    FieldOf(this, kFields[i].id)->setText(QString::number(values[i]));
  }

  auto n = [](int value) { return std::to_string(value); };
  std::vector<ParaEntry> entries = {
      {"cutter3compen", n(g_cutter3Compen)},   {"radius1compen", n(g_radius1Compen)},
      {"angle3compen", n(g_angle3Compen)},     {"angle4compen", n(g_angle4Compen)},
      {"length1compen", n(g_length1Compen)},   {"cutter1compen", n(g_cutter1Compen)},
      {"cutter2compen", n(g_cutter2Compen)},   {"radiuscompen", n(g_radiusCompen)},
      {"angle5compen", n(g_angle5Compen)},     {"angle6compen", n(g_angle6Compen)},
      {"lengthcompen", n(g_lengthCompen)},     {"cutter4compen", n(g_cutter4Compen)},
      {"length2compen", n(g_length2Compen)},   {"cutter5deleteduplicate", n(g_cutter5DeleteDuplicate)},
      {"anglecompen", n(g_angleCompen)},       {"pathopt", n(g_pathOpt != 0 ? 1 : 0)},
      {"autosetcutpoint", n(g_autoSetCutPoint != 0 ? 1 : 0)}, {"cutterdirection", n(g_cutterDirection)},
  };
  if (m_language == 0) {
    // The English dialog has always written two pairs the other way round; the file is the same.
    std::swap(entries[12], entries[13]);
    std::swap(entries[16], entries[17]);
  }
  return WriteParaEntries(entries);
}
