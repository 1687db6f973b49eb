// The unit calibration dialog. The adjusted sizes are checked with the dialogs' field exchange;
// their range is the one that keeps the factors within what the settings accept, so the
// operator is told the sizes allowed rather than a factor they never typed.
#include "app/dialogs/UnitCheck.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/dialogs/DialogSupport.h"
#include "settings/AppGlobals.h"
#include "settings/Settings.h"

namespace {

QString Mm(double value) { return QString::number(value, 'f', 2); }
QString Factor(double value) { return Utf8(FormatFixed6(value)); }

// How the sizes are used; the table has no text for it, so it is the dialog's own.
QString HowItWorks() {
  return g_language == 1 ? QString::fromUtf8("校正后大小：原样片区实际应有的长和宽（毫米）。\n"
                                             "新单位 = 原单位 × 校正后大小 ÷ 原大小。")
                         : QString("Adjusted size: the length and width (mm) the original size should have.\n"
                                   "New unit = original unit x adjusted size / original size.");
}

QLabel* ValueLabel(const QString& text) {
  auto* label = new QLabel(text);
  label->setFrameShape(QFrame::StyledPanel);
  label->setMinimumWidth(110);
  return label;
}

}  // namespace

CUnitCheck::CUnitCheck(QWidget* parent, float factorX, float factorY, const CalibrationArea& area)
    : QDialog(parent),
      m_area(area),
      m_oldX(factorX),
      m_oldY(factorY),
      m_factorX(factorX),
      m_factorY(factorY),
      m_shownX(static_cast<float>(CalibrationSizeMm(area.unitsX, factorX))),
      m_shownY(static_cast<float>(CalibrationSizeMm(area.unitsY, factorY))) {
  setWindowTitle(UIText(14, 13));

  auto* warning = new QGroupBox(UIText(14, 0));
  auto* warningText = new QLabel(UIText(14, 1).trimmed());
  warningText->setWordWrap(true);
  warningText->setStyleSheet("color: #b00000;");
  (new QVBoxLayout(warning))->addWidget(warningText);

  auto* original = new QGroupBox(UIText(14, 5));
  auto* originalForm = new QFormLayout(original);
  auto* factors = new QHBoxLayout;
  factors->addWidget(ValueLabel("X " + Factor(factorX)));
  factors->addWidget(ValueLabel("Y " + Factor(factorY)));
  originalForm->addRow(UIText(14, 6), factors);
  originalForm->addRow(UIText(14, 7), ValueLabel(Mm(m_shownX) + " mm"));
  originalForm->addRow(UIText(14, 8), ValueLabel(Mm(m_shownY) + " mm"));

  auto* adjusted = new QGroupBox(UIText(14, 9));
  auto* adjustedForm = new QFormLayout(adjusted);
  m_adjustedX = new QLineEdit;
  m_adjustedY = new QLineEdit;
  m_adjustedX->setMaxLength(10);
  m_adjustedY->setMaxLength(10);
  const auto inMm = [](QLineEdit* field) {
    auto* row = new QHBoxLayout;
    row->addWidget(field);
    row->addWidget(new QLabel("mm"));
    return row;
  };
  adjustedForm->addRow(UIText(14, 3), inMm(m_adjustedX));
  adjustedForm->addRow(UIText(14, 4), inMm(m_adjustedY));
  m_view = new QPushButton(UIText(14, 10));
  m_result = ValueLabel(QString());
  m_result->setMinimumWidth(180);
  adjustedForm->addRow(m_view, m_result);

  auto* adjust = new QGroupBox(UIText(14, 2));
  auto* adjustLayout = new QHBoxLayout(adjust);
  adjustLayout->addWidget(original);
  adjustLayout->addWidget(adjusted);

  auto* how = new QLabel(HowItWorks());
  how->setWordWrap(true);

  m_ok = new QPushButton(UIText(14, 11));
  m_cancel = new QPushButton(UIText(14, 12));
  m_ok->setDefault(true);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(m_ok);
  buttons->addWidget(m_cancel);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(warning);
  layout->addWidget(adjust);
  layout->addWidget(how);
  layout->addLayout(buttons);

  m_sizeX = m_shownX;
  m_sizeY = m_shownY;
  m_exchange.AddReal(m_adjustedX, &m_sizeX, static_cast<float>(MinAdjustedSizeMm(area.unitsX)),
                     static_cast<float>(MaxAdjustedSizeMm(area.unitsX)));
  m_exchange.AddReal(m_adjustedY, &m_sizeY, static_cast<float>(MinAdjustedSizeMm(area.unitsY)),
                     static_cast<float>(MaxAdjustedSizeMm(area.unitsY)));
  m_exchange.ToControls();
  m_shownTextX = m_adjustedX->text();
  m_shownTextY = m_adjustedY->text();

  connect(m_view, &QPushButton::clicked, this, [this] { showFactors(); });
  connect(m_ok, &QPushButton::clicked, this, [this] { tryAccept(); });
  connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool CUnitCheck::readFactors() {
  if (!m_exchange.FromControls()) return false;
  float fx = m_oldX, fy = m_oldY;
  // A size left as shown keeps its factor exactly (the field shows it rounded).
  const auto take = [](QLineEdit* field, const QString& shown, int32_t units, float size, float& factor) {
    if (field->text() == shown || FactorForSize(units, size, factor)) return true;
    RefuseField(field, NumberRangePrompt(MinAdjustedSizeMm(units), MaxAdjustedSizeMm(units)));
    return false;
  };
  if (!take(m_adjustedX, m_shownTextX, m_area.unitsX, m_sizeX, fx)) return false;
  if (!take(m_adjustedY, m_shownTextY, m_area.unitsY, m_sizeY, fy)) return false;
  m_factorX = fx;
  m_factorY = fy;
  return true;
}

bool CUnitCheck::showFactors() {
  if (!readFactors()) return false;
  m_result->setText("X " + Factor(m_factorX) + "  Y " + Factor(m_factorY));
  return true;
}

bool CUnitCheck::tryAccept() {
  if (!readFactors()) return false;
  accept();
  return true;
}

bool RunUnitCheck(QWidget* parent, float& factorX, float& factorY, const CalibrationArea& area) {
  CUnitCheck dialog(parent, factorX, factorY, area);
  if (dialog.exec() != QDialog::Accepted) return false;
  factorX = dialog.factorX();
  factorY = dialog.factorY();
  return true;
}
