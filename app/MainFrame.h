// The main window CMainFrame: menu bar, tool bar, dialog bar and status bar built from the menu
// tables, one QAction per command id wired to the command registry, the language switch, the
// context and tray menus, dropped files and the close question. It holds the view.
#pragma once

#include <QMainWindow>
#include <QUrl>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/CommandRegistry.h"
#include "app/View.h"

class QLabel;
class QMenu;
class QToolBar;

class CMainFrame : public QMainWindow {
  Q_OBJECT

 public:
  // Builds the view (see CBrelunsoft1View), the bars and menus (Chinese first, as the window
  // always started), one action per command id, and registers the command modules.
  explicit CMainFrame(CBrelunsoft1Doc& doc, ViewServices services = {}, QWidget* parent = nullptr);
  ~CMainFrame() override;

  CBrelunsoft1View& View() { return *view_; }
  CBrelunsoft1Doc& Document() { return doc_; }

  // ---- commands ----
  // The command registry: every module defines its commands here (see app/CommandModules.h).
  // An id without a definition is shown disabled.
  CommandRegistry& Registry() { return registry_; }
  // The one action of a command id (menus, tool bar, dialog bar and pop-ups share it); null
  // for an id that is in no table.
  QAction* Action(int id) const;
  // Runs a command as its menu entry would (nothing when disabled); true when it ran.
  bool RunCommand(int id);
  // Asks every command's rule and sets its action's enabled and checked state; runs before a
  // menu shows and after each command.
  void RefreshCommandStates();

  // ---- language ----
  // The language commands: g_language, then OnApplyLanguage, the language listeners, the
  // re-layout and the title ((5,0) in the new language while no file is loaded).
  void SetLanguage(int language);
  // Menus, tool bar, dialog bar and tray menu texts in g_language (0 or 1; other values change
  // nothing).
  void OnApplyLanguage();
  // Called after each language switch (e.g. the editing module cancels its line type).
  void AddLanguageListener(std::function<void()> listener);
  // The menu resource shown now (191 English, 128 Chinese).
  int MenuResource() const { return menuResource_; }

  // ---- bars ----
  QToolBar* ToolBar() const { return toolBar_; }
  // The dialog bar: Cut 1033, Pen 1032, Cancel 1043 under "Outer contour", and Del 1044, Set
  // 1045, Confirm 1046 shown only in knife drop point mode.
  QToolBar* DialogBar() const { return dialogBar_; }
  void EnableDialogBar(bool enabled);
  bool DialogBarEnabled() const;
  void ShowKnifePointButtons(bool shown);

  // ---- status bar and title ----
  // Pane 101: the status line.
  void SetStatusPane(const std::string& text);
  QString StatusPaneText() const;
  // The window title from g_title.
  void ShowTitle();
  // After a job was opened or closed: title, recent-file menu and command states.
  void OnJobChanged();
  void RefreshRecentMenu();

  // ---- pop-ups ----
  // A pop-up menu (tray 163/192, context 235..238) with the shared actions; owned by the caller.
  QMenu* MakePopup(int resource, QWidget* parent);
  // The drawing area's context menu for the language and the view's knife mode; null when the
  // language has none. Shown at global.
  QMenu* ShowContextMenu(QPoint global);
  QMenu* ShowTrayMenu(QPoint global);

  // ---- closing ----
  // The close question: while g_printState is not 0, (10,0) with Yes/No/Cancel (only Yes goes
  // on); then, with a job loaded, the view's ConfirmDiscard(). True when the window may close.
  bool QueryClose();
  // Files dropped on the window: the last local file of several is opened. False when there
  // is none.
  bool OpenDroppedFiles(const QList<QUrl>& urls);
  // Called once the window has really closed (the application ends its event loop there, also
  // when the window was hidden to the tray, which would not count as the last window closing).
  void SetClosedListener(std::function<void()> listener) { closedListener_ = std::move(listener); }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void BuildActions();
  void BuildMenuBar();
  void BuildToolBars();
  void ApplyTexts();

  CBrelunsoft1Doc& doc_;
  CommandRegistry registry_;
  CBrelunsoft1View* view_ = nullptr;
  std::map<int, QAction*> actions_;
  std::vector<QMenu*> barMenus_;
  QMenu* fileMenu_ = nullptr;
  QAction* recentSlot_ = nullptr;  // marks where the recent files go in the File menu
  QToolBar* toolBar_ = nullptr;
  QToolBar* dialogBar_ = nullptr;
  QLabel* dialogBarLabel_ = nullptr;
  QLabel* statusPane_ = nullptr;
  QMenu* popup_ = nullptr;
  std::vector<std::function<void()>> languageListeners_;
  int menuResource_ = 0;
  bool closing_ = false;
  std::function<void()> closedListener_;
};
