// The view's lifecycle: construction (settings, run log, sinks), the initial update with its
// fit and view-list rebuild, painting and input forwarding, reports, timers and the close
// function that stops every worker before the view goes.
#include "app/View.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QShortcut>
#include <QTimer>
#include <algorithm>

#include "app/MainFrame.h"
#include "app/Prompter.h"
#include "app/QtTrayIcon.h"
#include "app/RecentFiles.h"
#include "app/RunLog.h"
#include "app/TrayStatus.h"
#include "app/UiSinks.h"
#include "device/net/NetDevice.h"
#include "model/pages/PageGlobals.h"
#include "model/plot/ModelGlobals.h"
#include "settings/AppGlobals.h"
#include "settings/TextTable.h"

namespace {
const QColor kBackground(128, 128, 128);

// Red sits in the lowest byte: 0x0000FF gives (255, 0, 0).
QColor FromColorRef(ColorRef c) { return QColor(c & 0xff, (c >> 8) & 0xff, (c >> 16) & 0xff); }
}  // namespace

// Fills in a default for each action the caller left empty, loads the settings, then registers the
// sinks. The report, message and document sinks are handed out as raw pointers while the view owns
// them, so Close must withdraw them before the members are destroyed.
CBrelunsoft1View::CBrelunsoft1View(CBrelunsoft1Doc& doc, ViewServices services, QWidget* parent)
    : QAbstractScrollArea(parent), doc_(doc), services_(std::move(services)) {
  if (!services_.makeTray) services_.makeTray = [] { return std::make_unique<QtTrayIcon>(ProgramIcon()); };
  if (!services_.startListener) services_.startListener = [](int port) { StartDeviceListener(port); };
  if (!services_.stopSending) services_.stopSending = [] { StopDeviceSending(); };
  if (!services_.stopListeners) services_.stopListeners = [] { StopDeviceListeners(); };
  // The addresses are read when the settings are saved, not here, so changes made while the
  // program runs are kept.
  if (!services_.saveSettings)
    services_.saveSettings = [](const ViewSettings& v) { return SaveSettings(v, g_deviceIp1.Get(), g_deviceIp2.Get()); };

  setFocusPolicy(Qt::StrongFocus);
  // paintEvent fills the whole viewport itself, so Qt need not clear it first.
  viewport()->setAutoFillBackground(false);
  // Makes move events arrive with no button held, so input handlers can follow a hovering mouse.
  viewport()->setMouseTracking(true);
  setFrameShape(QFrame::NoFrame);

  InitCurrentDir();
  LoadSettings(m_settings);
  layoutWidth_ = kLayoutWidth;
  layoutHeight_ = kLayoutHeight;
  m_zoomLevel = kZoomStart;
  if (g_title.empty()) g_title = GetUIText(5, 0);

  reportSink_ = std::make_unique<ViewReportSink>(this, [this](int g, int i) { OnViewStatus(g, i); });
  SetReportSink(reportSink_.get());
  messageSink_ = std::make_unique<UiMessageSink>();
  // The sink that was there before is remembered so that Close can put it back.
  previousMessageSink_ = SetMessageSink(messageSink_.get());
  documentUi_ = std::make_unique<QtDocumentUi>(this);
  doc_.SetUi(documentUi_.get());

  if (services_.openRunLog && !OpenRunLog(InCurrentDir("cutMachineLog.log")))
    PromptText("Create Log File Unsuccessful, Please Try Again", PromptButtons::Ok, PromptIcon::Warning);
  UpdateScrollBars();
}

// Covers a view destroyed without an explicit Close; after one, the closed_ flag turns this call
// into a no-op.
CBrelunsoft1View::~CBrelunsoft1View() { Close(); }

// A null list switches back to the view's own. Only the pointer is kept, so a list passed in must
// stay alive while it is in use.
void CBrelunsoft1View::UseViewList(PatternList* list) {
  viewList_ = list ? list : &ownList_;
  viewport()->update();
}

void CBrelunsoft1View::SetZoomLevel(int level) {
  level = std::clamp(level, kZoomMin, kZoomMax);
  // The update below sets new scroll ranges, which can clamp the positions, so they are saved and
  // set again. They are pixel values and are not scaled with the zoom; setValue limits them to the
  // new range.
  const int h = horizontalScrollBar()->value(), v = verticalScrollBar()->value();
  m_zoomLevel = level;
  OnInitialUpdate();
  horizontalScrollBar()->setValue(h);
  verticalScrollBar()->setValue(v);
}

// Runs at every refit, not just the first: after opening a file, a zoom change or the report (0,
// 0). The guarded block does the one-time work; the rest rebuilds mapping, view list, content size
// and scroll bars from the document.
void CBrelunsoft1View::OnInitialUpdate() {
  if (!firstUpdateDone_) {
    firstUpdateDone_ = true;
    // The frame starts in Chinese; an English setting switches it once.
    if (g_language == 0 && frame_) {
      frame_->OnApplyLanguage();
      if (!doc_.m_fileLoaded) g_title = GetUIText(5, 0);
    }
    // Page scrolling with Ctrl and the arrows, for this window only.
    QWidget* window = frame_ ? static_cast<QWidget*>(frame_) : static_cast<QWidget*>(this);
    const std::pair<int, QPoint> keys[] = {
        {Qt::Key_Up, {0, -1}}, {Qt::Key_Down, {0, 1}}, {Qt::Key_Left, {-1, 0}}, {Qt::Key_Right, {1, 0}}};
    for (const auto& [key, step] : keys) {
      auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | key), window);
      shortcut->setContext(Qt::WindowShortcut);
      shortcut->setObjectName(QStringLiteral("pageScroll"));
      // A plain copy for the lambda, since C++17 does not let a lambda capture a structured
      // binding.
      QPoint s = step;
      connect(shortcut, &QShortcut::activated, this, [this, s] { ScrollPage(s.x(), s.y()); });
    }
    tray_ = services_.makeTray ? services_.makeTray() : nullptr;
    if (tray_ && tray_->Available()) {
      tray_->onClick = [this](TrayIcon::Click c) { OnTrayClick(c == TrayIcon::Click::Left ? 0 : 1); };
      tray_->Show(GetUIText(9, 1));
    } else {
      // An unavailable tray is dropped, so the rest of the class need only test tray_ for null.
      tray_.reset();
    }
  }

  // Comes after the tray is set up, so the first tip is replaced by the current state straight
  // away.
  UpdateTrayStatus();
  layoutWidth_ = kLayoutWidth;
  layoutHeight_ = kLayoutHeight;
  const bool loaded = doc_.m_fileLoaded;
  const int32_t maxX = loaded ? doc_.m_maxX : 0, maxY = loaded ? doc_.m_maxY : 0;
  // The layout of the view list and the content size both take this mapping, so it has to be
  // computed first.
  mapping_ = MapView(maxX, maxY, m_zoomLevel);
  if (loaded) {
    LayoutViewList(doc_, ViewList(), mapping_);
  } else {
    ViewList().clear();
  }
  int pageW = 0, pageH = 0;
  GetPageSize(pageW, pageH);
  // The drawn width is the larger of the job and all its pages: a job of 100000 units on 3 pages
  // of 40000 gives 120000. The product is formed in 64 bits so that it cannot overflow an int, and
  // a page count of 0 counts as 1.
  int64_t drawnX = std::max<int64_t>(maxX, int64_t(pageW) * std::max(1, g_pageCount.load()));
  int64_t drawnY = std::max<int64_t>(maxY, pageH);
  if (!loaded) drawnX = drawnY = 0;
  content_ = ContentSize(mapping_, drawnX, drawnY, viewport()->width(), viewport()->height());
  UpdateScrollBars();
  // Called after mapping, content size and scroll bars are set, so listeners read the new layout.
  for (auto& listener : layoutListeners_) listener();
  viewport()->update();
}

void CBrelunsoft1View::AddLayoutListener(std::function<void()> listener) {
  layoutListeners_.push_back(std::move(listener));
}

// Returns false both when the user keeps the current job and when opening fails. After a failed
// opening the refit and the frame's notice still run, so the display follows whatever state the
// document is left in.
bool CBrelunsoft1View::OpenPlotFile(const std::string& path, bool askDiscard) {
  if (askDiscard && doc_.m_fileLoaded && !ConfirmDiscard()) return false;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool ok = OpenPlotJob(doc_, ViewList(), m_settings, recent_, path);
  QApplication::restoreOverrideCursor();
  OnInitialUpdate();
  if (frame_) frame_->OnJobChanged();
  return ok;
}

// Without a confirm function the job is discarded without asking.
bool CBrelunsoft1View::ConfirmDiscard() { return confirmDiscard_ ? confirmDiscard_() : true; }

void CBrelunsoft1View::SetConfirmDiscard(std::function<bool()> confirm) { confirmDiscard_ = std::move(confirm); }

void CBrelunsoft1View::SetPaintHook(ViewPaintHook hook) {
  paintHook_ = std::move(hook);
  viewport()->update();
}

// Expects a painter already shifted to content coordinates, with exposed given in the same
// coordinates, as paintEvent arranges.
void CBrelunsoft1View::PaintDefault(QPainter& painter, const QRect& exposed) {
  const ColorRef* colors = doc_.GetPlotFile().m_penColors;
  int pageW = 0, pageH = 0;
  GetPageSize(pageW, pageH);
  const int pages = std::max(1, g_pageCount.load());
  const double d = mapping_.divisor;
  QRectF area;
  if (g_visionFlag == 1) {
    area = QRectF(mapping_.originX, mapping_.originY, g_modelMaxX / d + 2 * d, g_modelMaxY / d + 150);
  } else {
    area = QRectF(mapping_.originX, mapping_.originY, pageW / d * pages, pageH / d);
  }
  painter.fillRect(area, FromColorRef(colors[4]));
  // A pen of width 0 is always one pixel wide in Qt, whatever the painter's scale.
  painter.setPen(QPen(QColor(200, 0, 200), 0));
  if (g_visionFlag != 1) {
    for (int k = 1; k < pages; ++k) {
      // Only the borders between pages are drawn: with 3 pages of 40000 units and a divisor of 40,
      // they lie 1000 and 2000 pixels right of the origin. Using double(k) keeps the product out
      // of integer range.
      const double x = mapping_.originX + double(k) * pageW / d;
      painter.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
    }
  }

  // A drawn (PD) line goes on from where the element before it left the pen; a PUPD line
  // carries its own start.
  const QPen penLine(FromColorRef(colors[0]), 0), knifeLine(FromColorRef(colors[1]), 0);
  QPolygon polygon;
  CBRCoordinate at{0, 0};
  bool known = false;
  for (const CBRPattern& p : ViewList()) {
    if (!p.IsLine()) continue;
    const CBRLine& line = *p.GetLine();
    if (line.m_points.empty()) continue;
    const bool move = p.IsMoveLine();
    // After a move to (10, 10), a drawn element holding just (50, 10) becomes the line from (10,
    // 10) to (50, 10). Without the joined start it would have one point and be skipped below.
    // Until the first non-empty line element has been seen there is no position to join.
    const bool fromPen = !move && !p.IsPupdLine() && known;
    const CBRCoordinate last = line.m_points.back();
    if (!move) {
      polygon.resize(0);
      if (fromPen) polygon << QPoint(at.x, at.y);
      for (const CBRCoordinate& c : line.m_points) polygon << QPoint(c.x, c.y);
      // Lines outside the visible part are skipped; the margin of one pixel keeps those that just
      // touch its edge.
      if (polygon.size() >= 2 && exposed.intersects(polygon.boundingRect().adjusted(-1, -1, 1, 1))) {
        const int pen = p.GetPen();
        painter.setPen(pen >= 4 && pen <= 6 ? knifeLine : penLine);
        painter.drawPolyline(polygon);
      }
    }
    // Updated for moves and for skipped lines as well, because the next drawn element starts here.
    at = last;
    known = true;
  }
}

// Handlers are offered events in the order they were added. The view does not own them, so a
// handler must be removed before it is destroyed.
void CBrelunsoft1View::AddInputHandler(ViewInputHandler* handler) { inputHandlers_.push_back(handler); }

void CBrelunsoft1View::RemoveInputHandler(ViewInputHandler* handler) {
  inputHandlers_.erase(std::remove(inputHandlers_.begin(), inputHandlers_.end(), handler), inputHandlers_.end());
}

QPoint CBrelunsoft1View::ScrollOffset() const {
  return QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

// With the view scrolled 300 pixels right, a click at (10, 20) is content position (310, 20).
QPoint CBrelunsoft1View::ToContent(QPoint viewportPos) const { return viewportPos + ScrollOffset(); }

void CBrelunsoft1View::ScrollPage(int dx, int dy) {
  if (dx) horizontalScrollBar()->triggerAction(dx > 0 ? QAbstractSlider::SliderPageStepAdd : QAbstractSlider::SliderPageStepSub);
  if (dy) verticalScrollBar()->triggerAction(dy > 0 ? QAbstractSlider::SliderPageStepAdd : QAbstractSlider::SliderPageStepSub);
}

void CBrelunsoft1View::Repaint() { viewport()->update(); }

// Sorts reports by group: (0, 0) refits the view, (0, 1) refreshes only the status texts, group 2
// switches the dialog bar, and group 100 shows the pending worker message. Group 1 and other items
// of group 0 are dropped; any other pair is looked up as a table prompt.
void CBrelunsoft1View::OnViewStatus(int group, int item) {
  if (group == 0) {
    if (item == 0) OnInitialUpdate();
    if (item == 1) UpdateTrayStatus();
    return;
  }
  if (group == 1) return;
  if (group == 2) {
    if (frame_) frame_->EnableDialogBar(item == 1);
    return;
  }
  if (group == 100) {
    PromptText(PendingMessage());
    return;
  }
  PromptTable(group, item);
}

void CBrelunsoft1View::UpdateTrayStatus() {
  TrayInputs in;
  in.outputType = m_settings.m_outputType;
  // The setting counts from 0, so code 0 is shown as COM1.
  in.serialPort = m_settings.m_serialPortCode + 1;
  in.baudRate = m_settings.m_baudRate;
  // Converts plotter units at 0.025 mm each: 40000 units give 1000 mm.
  in.pageXmm = g_modelMaxX.load() * 0.025;
  in.pageYmm = g_modelMaxY.load() * 0.025;
  // The leading :: is needed, because the member function of the same name hides the free one
  // here.
  const TrayTexts texts = ::UpdateTrayStatus(in);
  if (frame_) frame_->SetStatusPane(texts.status);
  if (tray_) tray_->SetTip(texts.tip);
}

void CBrelunsoft1View::OnTrayClick(int click) {
  if (!frame_) return;
  if (click == 0) {
    frame_->showMaximized();
    frame_->raise();
    frame_->activateWindow();
  } else {
    frame_->ShowTrayMenu(QCursor::pos());
  }
}

// Each id has one timer, owned by the view and reused: starting an active id again replaces its
// interval and its callback. Once the view is closed nothing starts.
void CBrelunsoft1View::StartViewTimer(int id, int milliseconds, bool once, std::function<void()> tick) {
  if (closed_) return;
  QTimer*& timer = timers_[id];
  if (!timer) timer = new QTimer(this);
  // Drops the callback of the previous start; otherwise both would run at each timeout.
  timer->disconnect();
  timer->setSingleShot(once);
  connect(timer, &QTimer::timeout, this, [tick = std::move(tick)] { tick(); });
  timer->start(milliseconds);
}

// Stops the timer but keeps it for the next start; an unknown id is ignored.
void CBrelunsoft1View::KillViewTimer(int id) {
  auto it = timers_.find(id);
  if (it != timers_.end() && it->second) it->second->stop();
}

bool CBrelunsoft1View::IsViewTimerActive(int id) const {
  auto it = timers_.find(id);
  return it != timers_.end() && it->second && it->second->isActive();
}

// Steps of one stage run in the order they were added. A step added once Close has finished is
// never run.
void CBrelunsoft1View::AddCloseStep(CloseStage stage, std::function<void()> step) {
  (stage == CloseStage::StopWorkers ? stopSteps_ : saveSteps_).push_back(std::move(step));
}

// The order matters: timers, then workers, then the sinks those workers report through, and the
// settings last. Everything happens at most once.
void CBrelunsoft1View::Close() {
  if (closed_) return;
  // Set before the stops, because reports served meanwhile can run view code; from here on timers
  // and listeners can no longer be started, and a nested Close returns at once.
  closed_ = true;
  for (auto& [id, timer] : timers_)
    if (timer) timer->stop();
  // Workers first: each stop serves the reports its worker waits on.
  services_.stopSending();
  services_.stopListeners();
  for (auto& step : stopSteps_) step();
  // No worker is left; a report that still comes is dropped.
  if (ReportSink* previous = SetReportSink(nullptr); previous != reportSink_.get()) SetReportSink(previous);
  // SetMessageSink returns the sink it displaced. If that is not the view's own, someone else
  // registered later, and theirs is put back.
  if (MessageSink* current = SetMessageSink(previousMessageSink_); current != messageSink_.get()) SetMessageSink(current);
  // The document is not owned by the view and may outlive it, so it must not keep a pointer to
  // documentUi_.
  doc_.SetUi(nullptr);
  if (tray_) tray_->Hide();
  // Saved after the stop steps, so settings changed by them are included.
  services_.saveSettings(m_settings);
  for (auto& step : saveSteps_) step();
}

// May be called for every showing of the window; only the first starts the listeners.
void CBrelunsoft1View::OnWindowShown() {
  if (listenersStarted_ || closed_) return;
  listenersStarted_ = true;
  StartEnabledListeners();
}

void CBrelunsoft1View::RestartListeners() {
  if (closed_) return;
  services_.stopListeners();
  // Marks them as started, so that a first OnWindowShown coming later does not start them a second
  // time.
  listenersStarted_ = true;
  StartEnabledListeners();
}

// Does nothing unless the output goes to the network, even if a port is enabled.
void CBrelunsoft1View::StartEnabledListeners() {
  if (m_settings.m_outputType != kOutputNetwork) return;
  if (g_netPort1Enabled != 0) services_.startListener(1);
  if (g_netPort2Enabled != 0) services_.startListener(2);
}

QImage CBrelunsoft1View::ProgramIconImage(int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  // The picture is laid out on a 64 by 64 grid: at size 32 the factor is 0.5 and the 4 unit dashes
  // become 2 pixels wide.
  const double s = size / 64.0;
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(32, 64, 128));
  p.drawRoundedRect(QRectF(2 * s, 2 * s, 60 * s, 60 * s), 10 * s, 10 * s);
  // A cut contour and the knife above it.
  p.setPen(QPen(QColor(255, 80, 80), 4 * s, Qt::DashLine));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QRectF(12 * s, 22 * s, 34 * s, 30 * s));
  QPainterPath blade;
  blade.moveTo(30 * s, 38 * s);
  blade.lineTo(54 * s, 8 * s);
  blade.lineTo(58 * s, 14 * s);
  blade.closeSubpath();
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(235, 235, 235));
  p.drawPath(blade);
  // Ends painting while the image still exists; p would otherwise be active on it at the return.
  p.end();
  return image;
}

QIcon CBrelunsoft1View::ProgramIcon() {
  QIcon icon;
  for (int size : {16, 32, 48, 64, 128}) icon.addPixmap(QPixmap::fromImage(ProgramIconImage(size)));
  return icon;
}

// ---- Qt events ----

void CBrelunsoft1View::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  painter.fillRect(viewport()->rect(), kBackground);
  if (doc_.m_fileLoaded) {
    const QPoint offset = ScrollOffset();
    // Shifts the painter back by the scroll offset, so drawing code can use content coordinates
    // throughout.
    painter.translate(-offset);
    // Always the whole viewport, not just the region Qt asked for, since the background fill above
    // has erased all of it.
    const QRect exposed = viewport()->rect().translated(offset);
    if (paintHook_) {
      paintHook_(painter, exposed);
    } else {
      PaintDefault(painter, exposed);
    }
  }
  if (frame_) frame_->ShowTitle();
}

void CBrelunsoft1View::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  // The content only grows here, so it fills a larger window; the next OnInitialUpdate works it
  // out anew.
  content_.width = std::max(content_.width, viewport()->width());
  content_.height = std::max(content_.height, viewport()->height());
  UpdateScrollBars();
}

void CBrelunsoft1View::UpdateScrollBars() {
  const QSize vp = viewport()->size();
  // Content of 3000 pixels in a viewport of 1000 gives the range 0 to 2000; content that fits
  // gives 0 to 0.
  horizontalScrollBar()->setRange(0, std::max(0, content_.width - vp.width()));
  verticalScrollBar()->setRange(0, std::max(0, content_.height - vp.height()));
  horizontalScrollBar()->setPageStep(std::max(1, vp.width()));
  verticalScrollBar()->setPageStep(std::max(1, vp.height()));
  horizontalScrollBar()->setSingleStep(20);
  verticalScrollBar()->setSingleStep(20);
}

void CBrelunsoft1View::scrollContentsBy(int, int) { viewport()->update(); }

// Offers a mouse event to each handler until one takes it. The return leaves the event method that
// uses the macro, so the base class sees only events nobody took. The loop runs over a copy of the
// list, because a handler may add or remove handlers during the call.
#define BRELUN_FORWARD_MOUSE(method, event)                                         \
  do {                                                                              \
    const QPoint content = ToContent(event->position().toPoint());                  \
    for (ViewInputHandler* h : std::vector<ViewInputHandler*>(inputHandlers_))      \
      if (h->method(*event, content)) return;                                       \
  } while (0)

void CBrelunsoft1View::mousePressEvent(QMouseEvent* event) {
  BRELUN_FORWARD_MOUSE(MousePress, event);
  QAbstractScrollArea::mousePressEvent(event);
}

void CBrelunsoft1View::mouseMoveEvent(QMouseEvent* event) {
  BRELUN_FORWARD_MOUSE(MouseMove, event);
  QAbstractScrollArea::mouseMoveEvent(event);
}

void CBrelunsoft1View::mouseReleaseEvent(QMouseEvent* event) {
  BRELUN_FORWARD_MOUSE(MouseRelease, event);
  QAbstractScrollArea::mouseReleaseEvent(event);
}

void CBrelunsoft1View::mouseDoubleClickEvent(QMouseEvent* event) {
  BRELUN_FORWARD_MOUSE(MouseDoubleClick, event);
  QAbstractScrollArea::mouseDoubleClickEvent(event);
}

void CBrelunsoft1View::keyPressEvent(QKeyEvent* event) {
  // Iterates over a copy for the same reason as the mouse macro. Keys no handler takes reach the
  // base class, where the arrow keys scroll.
  for (ViewInputHandler* h : std::vector<ViewInputHandler*>(inputHandlers_))
    if (h->KeyPress(*event)) return;
  QAbstractScrollArea::keyPressEvent(event);
}

void CBrelunsoft1View::keyReleaseEvent(QKeyEvent* event) {
  for (ViewInputHandler* h : std::vector<ViewInputHandler*>(inputHandlers_))
    if (h->KeyRelease(*event)) return;
  QAbstractScrollArea::keyReleaseEvent(event);
}
