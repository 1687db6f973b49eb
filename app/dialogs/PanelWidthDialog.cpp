// The panel-width dialog: the panel count and the widths of all panels but the last, with their
// running total. OK stores the widths (panels not in use 0) and the count, which the page split
// of width type 1 uses; a loaded plot gets its page values worked out again.
#include "app/dialogs/PanelWidthDialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "app/dialogs/DialogButtons.h"
#include "app/dialogs/DialogSupport.h"
#include "app/dialogs/FieldExchange.h"
#include "model/document/DocGlobals.h"
#include "model/pages/PageGlobals.h"
#include "model/plot/ModelGlobals.h"

namespace {

std::function<void()>& ChangedHandler() {
  static std::function<void()> handler;
  return handler;
}

// A panel is at most as wide as the largest machine.
constexpr int kMaxPanelWidth = 10000;
constexpr int kEditablePanels = kPanelCount - 1;

}  // namespace

std::function<void()> SetPanelWidthsChangedHandler(std::function<void()> handler) {
  std::function<void()> before = std::move(ChangedHandler());
  ChangedHandler() = std::move(handler);
  return before;
}

bool RunPanelWidthDialog(QWidget* parent) {
  VisionWithSet dialog(parent);
  return dialog.exec() == QDialog::Accepted;
}

VisionWithSet::VisionWithSet(QWidget* parent) : QDialog(parent) {
  setWindowTitle(UIText(1, 16));
  m_count = Named(new QComboBox(this), 1001);
  for (int item = 3; item <= 12; ++item) m_count->addItem(UIText(8, item));

  // Widths not set yet start at the page width of the machine in use.
  const int pageWidthMm = std::max(1, std::min(kMaxPanelWidth, g_pageWidth.load() / 40));
  auto* grid = new QGridLayout;
  for (int k = 0; k < kEditablePanels; ++k) {
    m_widths[k] = Named(new QLineEdit(this), 1010 + k);
    m_widths[k]->setMaxLength(5);
    m_widths[k]->setMaximumWidth(90);
    m_widths[k]->setText(QString::number(g_panelWidths[k] > 0 ? g_panelWidths[k] : pageWidthMm));
    grid->addWidget(new QLabel(QStringLiteral("%1:").arg(k + 1), this), k % 5, (k / 5) * 3);
    grid->addWidget(m_widths[k], k % 5, (k / 5) * 3 + 1);
    grid->addWidget(new QLabel(QStringLiteral("mm"), this), k % 5, (k / 5) * 3 + 2);
    connect(m_widths[k], &QLineEdit::textChanged, this, &VisionWithSet::updateTotal);
  }
  m_total = Named(new QLabel(this), 1020);

  auto* ok = MakeIconButton(this, 1, QStyle::SP_DialogOkButton, UIText(4, 18));
  auto* cancel = MakeIconButton(this, 2, QStyle::SP_DialogCancelButton, UIText(4, 19));
  ok->setAutoDefault(false);
  cancel->setAutoDefault(false);
  connect(ok, &QPushButton::clicked, this, [this] { tryAccept(); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* countRow = new QHBoxLayout;
  countRow->addWidget(Named(new QLabel(UIText(1, 17), this), 1002));
  countRow->addWidget(m_count);
  countRow->addStretch(1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(m_total);
  buttons->addStretch(1);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(countRow);
  layout->addLayout(grid);
  layout->addLayout(buttons);

  const int count = g_visionPageCount >= 1 && g_visionPageCount <= kPanelCount ? g_visionPageCount.load() : 1;
  m_count->setCurrentIndex(count - 1);
  connect(m_count, &QComboBox::currentIndexChanged, this, &VisionWithSet::updateFields);
  updateFields();
}

int VisionWithSet::panelCount() const { return m_count->currentIndex() + 1; }

void VisionWithSet::setPanelCount(int count) { m_count->setCurrentIndex(std::clamp(count, 1, kPanelCount) - 1); }

QLineEdit* VisionWithSet::widthField(int panel) const {
  return panel >= 0 && panel < kEditablePanels ? m_widths[panel] : nullptr;
}

void VisionWithSet::updateFields() {
  // The last panel takes what is left of the job, so it has no field.
  for (int k = 0; k < kEditablePanels; ++k) m_widths[k]->setEnabled(k < panelCount() - 1);
  updateTotal();
}

void VisionWithSet::updateTotal() {
  long long total = 0;
  for (int k = 0; k < panelCount() - 1; ++k) {
    const std::optional<int> w = ParseFieldInt(ToUtf8(m_widths[k]->text()));
    if (w && *w > 0) total += *w;
  }
  m_total->setText(UIText(1, 18) + QStringLiteral("%1 mm").arg(total));
}

bool VisionWithSet::tryAccept() {
  const int count = panelCount();
  int widths[kPanelCount] = {};
  FieldExchange exchange;
  for (int k = 0; k < count - 1; ++k) exchange.AddInt(m_widths[k], &widths[k], 1, kMaxPanelWidth);
  if (!exchange.FromControls()) return false;

  std::copy(std::begin(widths), std::end(widths), std::begin(g_panelWidths));
  g_visionPageCount = count;
  // g_fileLoaded only marks a file not yet edited; whether a job is loaded is the handler's to say.
  if (ChangedHandler()) ChangedHandler()();
  accept();
  return true;
}
