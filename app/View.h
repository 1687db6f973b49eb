// The main view CBrelunsoft1View: a scroll area that shows the job and is the hub other modules
// plug into. It owns the view's element list (a scaled copy of the document's), the view
// mapping, the settings of the view, the report sink of the worker threads, the timers and the
// close function that stops every worker before the window goes. Editing, display and command
// modules reach it through the hooks below; it knows none of them.
#pragma once

#include <QAbstractScrollArea>
#include <QIcon>
#include <QImage>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/PlotJob.h"
#include "app/ViewMapping.h"
#include "model/document/Document.h"
#include "settings/Settings.h"

class CMainFrame;
class QTimer;
class RecentFileList;
class TrayIcon;
class ViewReportSink;
class UiMessageSink;
class MessageSink;
class QtDocumentUi;

// Mouse and key input of the drawing area, for the editing modules. Points are content pixels,
// the coordinates of the view list (use the view's Mapping() for plotter units). A handler that
// returns true has taken the event; later handlers and the view's default do not see it.
class ViewInputHandler {
 public:
  virtual ~ViewInputHandler() = default;
  virtual bool MousePress(QMouseEvent&, QPoint /*content*/) { return false; }
  virtual bool MouseMove(QMouseEvent&, QPoint /*content*/) { return false; }
  virtual bool MouseRelease(QMouseEvent&, QPoint /*content*/) { return false; }
  virtual bool MouseDoubleClick(QMouseEvent&, QPoint /*content*/) { return false; }
  virtual bool KeyPress(QKeyEvent&) { return false; }
  virtual bool KeyRelease(QKeyEvent&) { return false; }
};

// Draws the job. The painter's coordinates are content pixels (the scroll offset is applied);
// exposed is the part of the content that needs painting.
using ViewPaintHook = std::function<void(QPainter& painter, const QRect& exposed)>;

// When a close step runs: StopWorkers steps run first, while reports are still served (a step
// that waits for a worker calls ServeWaitingReports while it waits); SaveState steps run after
// every worker has stopped and the report sink is gone.
enum class CloseStage { StopWorkers, SaveState };

// What the view takes from the system; tests replace any of them.
struct ViewServices {
  // The tray icon; null (or an icon without a tray) runs without one.
  std::function<std::unique_ptr<TrayIcon>()> makeTray;
  std::function<void(int port)> startListener;  // default StartDeviceListener
  std::function<void()> stopSending;            // default StopDeviceSending
  std::function<void()> stopListeners;          // default StopDeviceListeners
  // default SaveSettings(view, g_deviceIp1.Get(), g_deviceIp2.Get())
  std::function<bool(const ViewSettings&)> saveSettings;
  // The run log "cutMachineLog.log" in g_currentDir; false leaves it alone (tests that do not
  // look at it).
  bool openRunLog = true;
};

class CBrelunsoft1View : public QAbstractScrollArea {
  Q_OBJECT

 public:
  // Records g_currentDir, loads the settings, sets the extent and zoom 6 and opens the run log.
  explicit CBrelunsoft1View(CBrelunsoft1Doc& doc, ViewServices services = {}, QWidget* parent = nullptr);
  ~CBrelunsoft1View() override;

  CBrelunsoft1Doc* GetDocument() { return &doc_; }
  CMainFrame* Frame() const { return frame_; }
  void SetFrame(CMainFrame* frame) { frame_ = frame; }
  ViewSettings& Settings() { return m_settings; }

  // ---- the view list and its mapping ----
  // The list the view paints and hit-tests: the document's elements in the same order, in
  // content pixels. An editing module that keeps its own list (with its undo history) hands it
  // over with UseViewList; the view then rebuilds and paints that list. Null returns to the
  // view's own.
  PatternList& ViewList() { return *viewList_; }
  void UseViewList(PatternList* list);
  // Plotter units <-> content pixels; set by every initial update.
  const ViewMapping& Mapping() const { return mapping_; }
  int ZoomLevel() const { return m_zoomLevel; }
  // Sets the level (clamped to 1..30) and re-lays the view, keeping the scroll position.
  void SetZoomLevel(int level);
  // The initial update: status line and tray tip, fit, scroll sizes, the view list rebuilt from
  // the document's; also run by the report (0,0). The first call shows the tray icon and adds
  // the page-scroll keys.
  void OnInitialUpdate();
  // Called after each initial update, once the view list is rebuilt (e.g. a display module
  // rebuilds what it derives from the list).
  void AddLayoutListener(std::function<void()> listener);

  // ---- the job ----
  // Opens path by every route (command line, recent list, drop, second start, File Open): when
  // a job is loaded and askDiscard is set, ConfirmDiscard() is asked first (false: nothing
  // happens, returns false). Then OpenPlotJob and the re-layout; a failed open shows the closed
  // state. The recent list (SetRecentFiles) gets the path on success.
  bool OpenPlotFile(const std::string& path, bool askDiscard = true);
  // Whether the loaded job may be dropped (save question of the file commands). True until a
  // module installs its own.
  bool ConfirmDiscard();
  void SetConfirmDiscard(std::function<bool()> confirm);
  void SetRecentFiles(RecentFileList* recent) { recent_ = recent; }
  RecentFileList* RecentFiles() const { return recent_; }
  // Page size of the selected machine (60000 x 48000 with none).
  void GetPageSize(int& width, int& height) const { ::GetPageSize(m_settings, width, height); }

  // ---- painting and input ----
  // Replaces the drawing of the job (page guides and elements); null returns to the default.
  // The grey background is painted before it; nothing is painted while no file is loaded.
  void SetPaintHook(ViewPaintHook hook);
  // The default drawing: the page area in colour 4 with its borders, then the view list's
  // lines in their pens' colours. Public so a hook can call it.
  void PaintDefault(QPainter& painter, const QRect& exposed);
  void AddInputHandler(ViewInputHandler* handler);
  void RemoveInputHandler(ViewInputHandler* handler);
  // Whether knife drop point mode is on (the context menu and the zoom floor ask); the editing
  // module installs the query.
  void SetKnifeModeQuery(std::function<bool()> query) { knifeMode_ = std::move(query); }
  bool KnifeMode() const { return knifeMode_ && knifeMode_(); }
  // The content pixel under a viewport position, and the scroll offset.
  QPoint ToContent(QPoint viewportPos) const;
  QPoint ScrollOffset() const;
  // Scrolls one viewport page (dx, dy in pages: -1, 0, 1).
  void ScrollPage(int dx, int dy);
  void Repaint();

  // ---- reports, status and tray ----
  // The report pairs of the worker threads (WM_VIEW_STATUS), on the view's thread.
  void OnViewStatus(int group, int item);
  // Refreshes the status pane 101 and the tray tip.
  void UpdateTrayStatus();
  TrayIcon* Tray() const { return tray_.get(); }

  // ---- timers (IDT_AUTOSEND 1, IDT_CYCLEPRINT 100, ...) ----
  // Starts (or restarts) timer id; once: it fires one time. Timers stop at Close.
  void StartViewTimer(int id, int milliseconds, bool once, std::function<void()> tick);
  void KillViewTimer(int id);
  bool IsViewTimerActive(int id) const;

  // ---- the close function ----
  // Adds a step to the close function (see CloseStage); steps of a stage run in the order added,
  // after the view's own: StopWorkers starts with StopDeviceSending and StopDeviceListeners,
  // SaveState with SaveSettings.
  void AddCloseStep(CloseStage stage, std::function<void()> step);
  // Stops senders, listeners and every module's workers, stops the timers, removes the sinks
  // (a late report is dropped) and saves the settings. Runs once; later calls do nothing.
  void Close();
  bool IsClosed() const { return closed_; }

  // Starts the listeners once the window is shown (output type network, each enabled port).
  void OnWindowShown();
  bool ListenersStarted() const { return listenersStarted_; }
  // Stops both listeners and starts again those the settings enable (network output only), as
  // a confirmed parameter sheet does; goes through the view's services, so tests see it.
  void RestartListeners();

  // The program's icon (drawn, our own).
  static QIcon ProgramIcon();
  // One size of it, drawn without a window system.
  static QImage ProgramIconImage(int size);

  // ---- Part of the view's members that modules read ----
  ViewSettings m_settings;
  int m_zoomLevel = kZoomStart;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  void UpdateScrollBars();
  void OnTrayClick(int click);
  void StartEnabledListeners();

  CBrelunsoft1Doc& doc_;
  ViewServices services_;
  CMainFrame* frame_ = nullptr;
  PatternList ownList_;
  PatternList* viewList_ = &ownList_;
  ViewMapping mapping_;
  int layoutWidth_ = kLayoutWidth, layoutHeight_ = kLayoutHeight;
  ScrollSize content_{kLayoutWidth, kLayoutHeight};
  std::vector<std::function<void()>> layoutListeners_;
  std::function<bool()> confirmDiscard_;
  std::function<bool()> knifeMode_;
  RecentFileList* recent_ = nullptr;
  ViewPaintHook paintHook_;
  std::vector<ViewInputHandler*> inputHandlers_;
  std::map<int, QTimer*> timers_;
  std::vector<std::function<void()>> stopSteps_, saveSteps_;
  std::unique_ptr<ViewReportSink> reportSink_;
  std::unique_ptr<UiMessageSink> messageSink_;
  MessageSink* previousMessageSink_ = nullptr;
  std::unique_ptr<QtDocumentUi> documentUi_;
  std::unique_ptr<TrayIcon> tray_;
  bool firstUpdateDone_ = false;
  bool listenersStarted_ = false;
  bool closed_ = false;
};
