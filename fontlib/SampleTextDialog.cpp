// The sample-text dialog and its export. The record shown is the one passed in; OK leaves the
// confirmed record in g_formatCopy and in the caller's record, and posts the result to the
// mailboxes other programs read. The preview draws through ShapeDrawInfoEx_Ex_.
#include "fontlib/SampleTextDialog.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMoveEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QThread>
#include <QVBoxLayout>

#include <cstring>

#include "fontlib/SampleTextState.h"
#include "fontlib/TesmarKeys.h"

namespace tesmar {
namespace {

QString FromGbk(const char* gbk) { return QString::fromStdString(Utf8FromGbk(gbk)); }

void CopyField(char (&field)[256], const std::string& value) {
  const std::size_t n = std::min(value.size(), sizeof field - 1);
  std::memcpy(field, value.data(), n);
  field[n] = 0;
}

QString Number(double v) { return QString::number(v, 'g', 10); }
double ToNumber(const QLineEdit* e, double fallback) {
  bool ok = false;
  const double v = e->text().trimmed().toDouble(&ok);
  return ok ? v : fallback;
}

template <class W>
W* Named(W* w, int id) {
  w->setObjectName(QString::number(id));
  return w;
}

constexpr char kMoreCollapsed[] = "More >>";
constexpr char kMoreExpanded[] = "More <<";

}  // namespace

// ---- CExpandableDlg

void CExpandableDlg::AddSection(QPushButton* toggle, QFrame* divider, QWidget* below,
                                bool collapsed) {
  m_sections.push_back({toggle, divider, below, collapsed});
  Apply(m_sections.back());
  connect(toggle, &QPushButton::clicked, this, [this, toggle] { Toggle(toggle); });
}

void CExpandableDlg::Toggle(QPushButton* toggle) {
  for (Section& s : m_sections)
    if (s.toggle == toggle) {
      s.collapsed = !s.collapsed;
      Apply(s);
    }
}

void CExpandableDlg::Apply(Section& s) {
  s.below->setEnabled(!s.collapsed);
  s.below->setVisible(!s.collapsed);
  s.toggle->setText(s.collapsed ? kMoreCollapsed : kMoreExpanded);
  if (layout()) layout()->activate();
  adjustSize();
}

// ---- the preview

void SamplePreview::Show(const _FontDispPurpoAdjParam& record) {
  m_record = record;
  m_has = true;
  update();
}

void SamplePreview::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);
  if (!m_has) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing, false);
  QPen pen(Qt::red);
  pen.setWidth(0);
  painter.setPen(pen);
  painter.setBackgroundMode(Qt::TransparentMode);
  _FontDispPurpoAdjParam record = m_record;
  record.extra1 = reinterpret_cast<std::intptr_t>(&painter);
  ShapeDrawInfoEx_Ex_(record, nullptr);
}

// ---- the dialog

CSampleTextDlg::CSampleTextDlg(const _FontDispPurpoAdjParam& param, QWidget* parent)
    : CExpandableDlg(parent), m_record(param) {
  setObjectName("2000");
  setWindowTitle("SampleText");
  const QString platform = QGuiApplication::platformName();
  m_canPlace = platform == "xcb" || platform == "offscreen";
  Build();
  Load();
  if (m_canPlace) move(200, 300);
  m_shownAt = pos();
  m_slide.setInterval(5);
  connect(&m_slide, &QTimer::timeout, this, [this] { SlideStep(); });
  m_watch.setInterval(50);
  connect(&m_watch, &QTimer::timeout, this, [this] { WatchCursor(); });
}

void CSampleTextDlg::Build() {
  auto* root = new QVBoxLayout(this);

  // Text, preview and the buttons: always shown.
  auto* input = Named(new QGroupBox("SampleText Input", this), 2006);
  auto* inputRow = new QHBoxLayout(input);
  m_text = Named(new QLineEdit(input), 2007);
  auto* apply = Named(new QPushButton("Apply", input), 2011);
  inputRow->addWidget(m_text, 1);
  inputRow->addWidget(apply);
  root->addWidget(input);

  auto* display = Named(new QGroupBox("SampleText Display", this), 2012);
  auto* displayBox = new QVBoxLayout(display);
  m_preview = Named(new SamplePreview(display), 2008);
  m_preview->setFrameShape(QFrame::Box);
  m_preview->setMinimumSize(760, 140);
  m_preview->setAutoFillBackground(true);
  QPalette pal = m_preview->palette();
  pal.setColor(QPalette::Window, Qt::white);
  m_preview->setPalette(pal);
  displayBox->addWidget(m_preview);
  root->addWidget(display);

  auto* buttons = new QHBoxLayout;
  auto* more1 = Named(new QPushButton(kMoreCollapsed, this), 2032);
  auto* ok = Named(new QPushButton("OK", this), 1);
  auto* cancel = Named(new QPushButton("Cancel", this), 2);
  ok->setDefault(true);
  buttons->addWidget(more1);
  buttons->addStretch(1);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  root->addLayout(buttons);

  // First fold: alignment, effects, sizes and fonts.
  auto* divider1 = Named(new QFrame(this), 2037);
  divider1->setFrameShape(QFrame::HLine);
  divider1->setFrameShadow(QFrame::Sunken);
  root->addWidget(divider1);
  // Everything below the first divider folds with it, the second fold included.
  auto* lower = new QWidget(this);
  auto* lowerBox = new QVBoxLayout(lower);
  lowerBox->setContentsMargins(0, 0, 0, 0);
  auto* fold1 = new QWidget(lower);
  auto* fold1Grid = new QGridLayout(fold1);
  fold1Grid->setContentsMargins(0, 0, 0, 0);

  auto* align = Named(new QGroupBox("Alignment", fold1), 2038);
  auto* alignGrid = new QGridLayout(align);
  m_vertical = new QButtonGroup(this);
  m_horizontal = new QButtonGroup(this);
  alignGrid->addWidget(new QLabel("UpDown:", align), 0, 0);
  alignGrid->addWidget(new QLabel("LeftRight:", align), 1, 0);
  const char* vNames[] = {"Up", "Center", "Down"};
  const char* hNames[] = {"Left", "Center", "Right"};
  for (int i = 0; i < 3; ++i) {
    auto* v = Named(new QRadioButton(vNames[i], align), 2000 + i);
    auto* h = Named(new QRadioButton(hNames[i], align), 2003 + i);
    m_vertical->addButton(v, i);
    m_horizontal->addButton(h, i);
    alignGrid->addWidget(v, 0, 1 + i);
    alignGrid->addWidget(h, 1, 1 + i);
  }
  fold1Grid->addWidget(align, 0, 0);

  auto* effects = Named(new QGroupBox("Effects", fold1), 2039);
  auto* effectsRow = new QHBoxLayout(effects);
  m_italic = Named(new QCheckBox("Italic", effects), 2015);
  m_bold = Named(new QCheckBox("Bold", effects), 2016);
  m_underline = Named(new QCheckBox("Underline", effects), 2025);
  effectsRow->addWidget(m_italic);
  effectsRow->addWidget(m_bold);
  effectsRow->addWidget(m_underline);
  fold1Grid->addWidget(effects, 0, 1);

  auto* dim = Named(new QGroupBox("Dim(mm)", fold1), 2040);
  auto* dimRow = new QHBoxLayout(dim);
  m_height = Named(new QLineEdit(dim), 2009);
  m_width = Named(new QLineEdit(dim), 2010);
  m_spacing = Named(new QLineEdit(dim), 2018);
  for (auto [label, edit] : {std::pair{"Height:", m_height}, std::pair{"Width:", m_width},
                             std::pair{"Space:", m_spacing}}) {
    dimRow->addWidget(new QLabel(label, dim));
    edit->setMaximumWidth(80);
    dimRow->addWidget(edit);
  }
  fold1Grid->addWidget(dim, 1, 0);

  auto* fontsFile = Named(new QGroupBox("FontsFile", fold1), 2041);
  auto* fontsRow = new QHBoxLayout(fontsFile);
  m_fonts = Named(new QComboBox(fontsFile), 2060);
  m_fonts->setEditable(true);
  m_fonts->setInsertPolicy(QComboBox::NoInsert);
  m_fonts->setMinimumWidth(180);
  auto* browse = Named(new QPushButton("Browse", fontsFile), 2026);
  fontsRow->addWidget(m_fonts, 1);
  fontsRow->addWidget(browse);
  fold1Grid->addWidget(fontsFile, 1, 1);

  auto* more2 = Named(new QPushButton(kMoreCollapsed, fold1), 2033);
  auto* more2Row = new QHBoxLayout;
  more2Row->addWidget(more2);
  more2Row->addStretch(1);
  fold1Grid->addLayout(more2Row, 2, 0, 1, 2);
  lowerBox->addWidget(fold1);

  // Second fold: rotation, scale, the drawing rectangle and the position.
  auto* divider2 = Named(new QFrame(lower), 2036);
  divider2->setFrameShape(QFrame::HLine);
  divider2->setFrameShadow(QFrame::Sunken);
  lowerBox->addWidget(divider2);
  auto* fold2 = new QWidget(lower);
  auto* fold2Row = new QHBoxLayout(fold2);
  fold2Row->setContentsMargins(0, 0, 0, 0);

  auto* zoom = Named(new QGroupBox("Zoom&&Rotae", fold2), 2042);
  auto* zoomGrid = new QGridLayout(zoom);
  m_angle = Named(new QLineEdit(zoom), 2017);
  m_scale = Named(new QLineEdit(zoom), 2023);
  zoomGrid->addWidget(new QLabel("Angle:", zoom), 0, 0);
  zoomGrid->addWidget(m_angle, 0, 1);
  zoomGrid->addWidget(new QLabel("\u00b0", zoom), 0, 2);
  zoomGrid->addWidget(new QLabel("Scale:", zoom), 1, 0);
  zoomGrid->addWidget(m_scale, 1, 1);
  fold2Row->addWidget(zoom);

  auto* rect = Named(new QGroupBox("FactDrawRect", fold2), 2043);
  auto* rectRow = new QHBoxLayout(rect);
  auto* rectText = Named(new QLabel(rect), 2021);
  const QSize area = m_preview->minimumSize();
  rectText->setText(QString("(0, 0) - (%1, %2)").arg(area.width()).arg(area.height()));
  auto* snatch = Named(new QPushButton("Snatch", rect), 2022);
  rectRow->addWidget(rectText, 1);
  rectRow->addWidget(snatch);
  fold2Row->addWidget(rect);

  auto* position = Named(new QGroupBox("PointCord:", fold2), 2044);
  auto* positionRow = new QHBoxLayout(position);
  m_x = Named(new QLineEdit(position), 2027);
  m_y = Named(new QLineEdit(position), 2028);
  positionRow->addWidget(new QLabel("X=", position));
  positionRow->addWidget(m_x);
  positionRow->addWidget(new QLabel("Y=", position));
  positionRow->addWidget(m_y);
  fold2Row->addWidget(position);
  lowerBox->addWidget(fold2);
  root->addWidget(lower);
  root->setSizeConstraint(QLayout::SetFixedSize);

  connect(apply, &QPushButton::clicked, this, [this] { OnApply(); });
  connect(browse, &QPushButton::clicked, this, [this] { OnBrowse(); });
  connect(ok, &QPushButton::clicked, this, [this] { OnOk(); });
  connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
  connect(snatch, &QPushButton::clicked, this, [this, rectText] {
    const QRect r = m_preview->rect();
    rectText->setText(QString("(0, 0) - (%1, %2)").arg(r.width()).arg(r.height()));
  });
  connect(m_fonts, qOverload<int>(&QComboBox::activated), this,
          [this](int index) { OnComboChanged(index); });

  AddSection(more1, divider1, lower, true);
  AddSection(more2, divider2, fold2, true);
}

void CSampleTextDlg::Load() {
  SampleFontFolder(m_folder);  // empty when the library's folder is unknown: languages only
  for (int i = 0; i < kLanguageCount; ++i) m_fonts->addItem(FromGbk(LanguageTitle(i)));
  if (!m_folder.empty())
    for (const FontFileEntry& f : ListShxFiles(m_folder))
      m_fonts->addItem(QString::fromStdString(f.title), QString::fromStdString(f.file));

  const int chosen = _dov_ReceiveMSG_Ex(kMailboxKey, kFontChoiceMailbox);
  if (chosen > 0 && chosen < m_fonts->count()) g_sampleComboIndex = chosen;
  if (g_sampleComboIndex < 0 || g_sampleComboIndex >= m_fonts->count()) g_sampleComboIndex = 0;
  m_fonts->setCurrentIndex(g_sampleComboIndex);
  char last[304] = {};
  char* into = last;
  if (_dov_ReceiveMSG_String(into, kMailboxKey) == 1) {
    _dov_PostMSG_String("", kMailboxKey);
    if (last[0]) m_fonts->setEditText(FromGbk(last));
  }

  const _FontDispPurpoAdjParam& r = m_record;
  m_vertical->button(VerticalRadio(r.frame.vAlign))->setChecked(true);
  m_horizontal->button(HorizontalRadio(r.frame.hAlign))->setChecked(true);
  m_italic->setChecked(r.effects.italic);
  m_bold->setChecked(r.effects.bold);
  m_underline->setChecked(r.effects.underline);
  m_angle->setText(Number(r.rotate.angle));
  m_height->setText(Number(r.size.height));
  m_width->setText(Number(r.size.width));
  m_spacing->setText(Number(r.size.spacing));
  m_scale->setText(Number(r.scale.factor));
  m_x->setText(Number(r.origin.x));
  m_y->setText(Number(r.origin.y));
  m_text->setText(FromGbk(r.text));
}

_FontDispPurpoAdjParam CSampleTextDlg::Collect() const {
  _FontDispPurpoAdjParam r = m_record;
  const QRect area = m_preview->rect();
  r.box.corner0 = Vertex{double(area.left()), double(area.top()), 0.0};
  r.box.corner1 = Vertex{double(area.right()), double(area.bottom()), 0.0};

  // The font: a language's file, a listed file's own name, or what was typed or browsed.
  const int index = m_fonts->currentIndex();
  const bool picked = index >= 0 && m_fonts->itemText(index) == m_fonts->currentText();
  std::string font;
  if (picked && LanguageFontFile(index)) {
    font = LanguageFontFile(index);
  } else if (picked) {
    font = m_fonts->itemData(index).toString().toStdString();
  } else {
    font = m_fonts->currentText().toStdString();
  }
  CopyField(r.bigFontFile, font);
  CopyField(r.fontFolder, m_folder);
  CopyField(r.text, GbkFromUtf8(m_text->text().toStdString()));

  r.effects = TextEffects{m_italic->isChecked(), m_bold->isChecked(), m_underline->isChecked()};
  r.frame.vAlign = VerticalAlign(std::max(0, m_vertical->checkedId()));
  r.frame.hAlign = HorizontalAlign(std::max(0, m_horizontal->checkedId()));
  r.frame.alignCode = r.frame.vAlign + r.frame.hAlign;
  r.rotate.angle = ToNumber(m_angle, r.rotate.angle);
  r.size = TextSize{ToNumber(m_height, r.size.height), ToNumber(m_width, r.size.width),
                    ToNumber(m_spacing, r.size.spacing)};
  r.scale.factor = ToNumber(m_scale, r.scale.factor);
  r.origin = Vertex{ToNumber(m_x, r.origin.x), ToNumber(m_y, r.origin.y), 0.0};
  r.extra1 = 0;
  return r;
}

void CSampleTextDlg::OnApply() {
  m_record = Collect();
  m_preview->Show(m_record);
  update();
}

void CSampleTextDlg::OnBrowse() {
  const QString file = QFileDialog::getOpenFileName(
      this, "Open", QString::fromStdString(m_folder), "Shx Files (*.shx);;All Files (*.*)");
  if (file.isEmpty()) return;
  const QFileInfo info(file);
  m_folder = info.absolutePath().toStdString() + "/";
  m_fonts->setEditText(info.fileName());
}

void CSampleTextDlg::OnComboChanged(int index) {
  g_sampleComboIndex = index;
  _dov_PostMSG_Ex(index, kMailboxKey, kFontChoiceMailbox);
}

void CSampleTextDlg::OnOk() {
  m_record = Collect();
  g_formatCopy = m_record;
  accept();
  _dov_PostMSG(1, kMailboxKey);
  _dov_PostMSG_String(GbkFromUtf8(m_fonts->currentText().toStdString()).c_str(), kMailboxKey);
}

void CSampleTextDlg::OnCancel() {
  reject();
  _dov_PostMSG(0, kMailboxKey);
}

// ---- sliding off the edge the dialog was left at

void CSampleTextDlg::moveEvent(QMoveEvent* event) {
  CExpandableDlg::moveEvent(event);
  if (!m_canPlace || m_sliding || m_hidden || !isVisible()) return;
  const QScreen* screen = this->screen();
  if (!screen) return;
  const QRect s = screen->availableGeometry();
  const QRect f = frameGeometry();
  m_edge = EdgeCode(f.left(), f.top(), f.right(), s.left(), s.top(), s.right());
  m_shownAt = pos();
}

void CSampleTextDlg::leaveEvent(QEvent* event) {
  CExpandableDlg::leaveEvent(event);
  if (m_edge == 0 || m_sliding || m_hidden || m_watch.isActive()) return;
  if (frameGeometry().contains(QCursor::pos())) return;
  const QRect s = screen()->availableGeometry();
  int hx = 0, hy = 0;
  HiddenPosition(m_edge, m_shownAt.x(), m_shownAt.y(), frameGeometry().width(),
                 frameGeometry().height(), s.left(), s.top(), s.right() + 1, hx, hy);
  SlideTo(QPoint(hx, hy), false);
}

void CSampleTextDlg::enterEvent(QEnterEvent* event) {
  CExpandableDlg::enterEvent(event);
  if (m_hidden && !m_sliding) SlideTo(m_shownAt, true);
}

void CSampleTextDlg::SlideTo(QPoint target, bool thenWatch) {
  m_from = pos();
  m_to = target;
  m_step = 0;
  m_watchAfter = thenWatch;
  m_sliding = true;
  m_slide.start();
}

// One of 12 equal steps, each a move and an immediate redraw.
void CSampleTextDlg::SlideStep() {
  ++m_step;
  const QPoint at = m_from + (m_to - m_from) * m_step / 12;
  move(at);
  repaint();
  if (m_step < 12) return;
  m_slide.stop();
  m_sliding = false;
  m_hidden = !m_watchAfter;
  if (m_watchAfter) m_watch.start();
}

void CSampleTextDlg::WatchCursor() {
  if (frameGeometry().contains(QCursor::pos())) return;
  m_watch.stop();
  QEvent leave(QEvent::Leave);
  leaveEvent(&leave);
}

}  // namespace tesmar

using namespace tesmar;

TESMAR_API bool ShapeGetSampleTextFormatDefine(_FontDispPurpoAdjParam& param) {
  auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  if (!app || QThread::currentThread() != app->thread()) return false;
  CSampleTextDlg dialog(param, QApplication::activeWindow());
  if (dialog.exec() != QDialog::Accepted) return false;
  param = g_formatCopy;
  return true;
}
