// The main frame: bars and menus from the menu tables, the command actions, the language switch,
// pop-ups, dropped files and the close question.
#include "app/MainFrame.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QStatusBar>
#include <QToolBar>
#include <QUrl>

#include "app/CommandModules.h"
#include "app/MenuTables.h"
#include "app/Prompter.h"
#include "app/RecentFiles.h"
#include "app/ToolIcons.h"
#include "app/dialogs/DialogSupport.h"
#include "settings/AppGlobals.h"
#include "settings/TextTable.h"

CMainFrame::CMainFrame(CBrelunsoft1Doc& doc, ViewServices services, QWidget* parent)
    : QMainWindow(parent), doc_(doc) {
  setObjectName(QStringLiteral("mainFrame"));
  setWindowIcon(CBrelunsoft1View::ProgramIcon());
  setAcceptDrops(true);
  view_ = new CBrelunsoft1View(doc, std::move(services), this);
  view_->SetFrame(this);
  setCentralWidget(view_);
  view_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(view_, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& pos) { ShowContextMenu(view_->viewport()->mapToGlobal(pos)); });

  registry_.SetAfterRun([this](int) { RefreshCommandStates(); });
  BuildActions();
  BuildToolBars();
  statusPane_ = new QLabel(QString::fromUtf8("没有打开文件，请打开。"), this);
  statusPane_->setObjectName(QStringLiteral("pane101"));
  // The message pane is the status bar's own (command tips); pane 101 sits at its right.
  statusBar()->addPermanentWidget(statusPane_);

  // The window starts with the Chinese menu and tool bar; the first initial update switches to
  // English when that is the setting.
  menuResource_ = 0;
  const int saved = g_language;
  g_language = 1;
  OnApplyLanguage();
  g_language = saved;

  CommandContext context{*this, *view_, doc_, registry_};
  RegisterCommandModules(context);
  RefreshCommandStates();
  ShowTitle();
}

CMainFrame::~CMainFrame() {
  // The view stops its workers before any of the frame goes.
  if (view_) view_->Close();
}

QAction* CMainFrame::Action(int id) const {
  auto it = actions_.find(id);
  return it == actions_.end() ? nullptr : it->second;
}

bool CMainFrame::RunCommand(int id) { return registry_.Run(id); }

void CMainFrame::RefreshCommandStates() {
  for (auto& [id, action] : actions_) {
    const CommandState state = registry_.State(id);
    action->setEnabled(state.enabled);
    if (state.checked && !action->isCheckable()) action->setCheckable(true);
    if (action->isCheckable()) action->setChecked(state.checked);
  }
}

void CMainFrame::BuildActions() {
  for (int id : AllCommandIds()) {
    auto* action = new QAction(this);
    action->setData(id);
    action->setObjectName(QStringLiteral("cmd%1").arg(id));
    const std::string keys = CommandShortcut(id);
    if (!keys.empty()) {
      action->setShortcut(QKeySequence(QString::fromStdString(keys)));
      action->setShortcutContext(Qt::WindowShortcut);
      addAction(action);
    }
    const QIcon icon = ToolIcon(id);
    if (!icon.isNull()) action->setIcon(icon);
    connect(action, &QAction::triggered, this, [this, id] {
      RunCommand(id);
      RefreshCommandStates();
    });
    actions_[id] = action;
  }
}

void CMainFrame::BuildMenuBar() {
  menuBar()->clear();
  for (QMenu* m : barMenus_) m->deleteLater();
  barMenus_.clear();
  fileMenu_ = nullptr;
  recentSlot_ = nullptr;
  const MenuTable& table = MainMenu(g_language);
  for (const MenuEntry& popup : table.menus) {
    QMenu* menu = new QMenu(Utf8(popup.text), this);
    barMenus_.push_back(menu);
    connect(menu, &QMenu::aboutToShow, this, [this] { RefreshCommandStates(); });
    for (const MenuEntry& e : popup.children) {
      if (e.id == kRecentSlot) {
        fileMenu_ = menu;
        recentSlot_ = menu->addSeparator();
        recentSlot_->setVisible(false);
      } else if (e.id == 0) {
        menu->addSeparator();
      } else if (QAction* a = Action(e.id)) {
        menu->addAction(a);
      }
    }
    menuBar()->addMenu(menu);
  }
  RefreshRecentMenu();
}

void CMainFrame::RefreshRecentMenu() {
  if (!fileMenu_ || !recentSlot_) return;
  const RecentFileList* recent = view_->RecentFiles();
  const auto& entries = recent ? recent->Entries() : std::vector<std::string>{};
  QList<QAction*> all = fileMenu_->actions();
  const int at = all.indexOf(recentSlot_);
  QAction* before = at >= 0 && at + 1 < all.size() ? all[at + 1] : nullptr;
  for (int i = 0; i < cmd::kRecentFileCount; ++i) {
    QAction* a = Action(cmd::kRecentFile1 + i);
    fileMenu_->removeAction(a);
    if (i < static_cast<int>(entries.size())) {
      a->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(Utf8(entries[i]).replace('&', "&&")));
      fileMenu_->insertAction(before, a);
    } else if (i == 0) {
      a->setText(g_language == 1 ? QString::fromUtf8("最近文件") : QStringLiteral("Recent File"));
      fileMenu_->insertAction(before, a);
    }
  }
}

void CMainFrame::BuildToolBars() {
  toolBar_ = addToolBar(QStringLiteral("toolBar"));
  toolBar_->setObjectName(QStringLiteral("toolBar"));
  toolBar_->setMovable(true);
  toolBar_->setIconSize(QSize(24, 24));
  for (int id : ToolBarCommands()) {
    if (id == 0) {
      toolBar_->addSeparator();
    } else {
      toolBar_->addAction(Action(id));
    }
  }
  addToolBarBreak();
  dialogBar_ = addToolBar(QStringLiteral("dialogBar"));
  dialogBar_->setObjectName(QStringLiteral("dialogBar"));
  dialogBar_->setToolButtonStyle(Qt::ToolButtonTextOnly);
  for (const BarEntry& e : DialogBarEntries()) {
    if (e.id == 0) {
      dialogBarLabel_ = new QLabel(dialogBar_);
      dialogBarLabel_->setContentsMargins(6, 0, 6, 0);
      dialogBar_->addWidget(dialogBarLabel_);
      continue;
    }
    if (e.id == cmd::kBarDelKnifePoint) dialogBar_->addSeparator()->setObjectName(QStringLiteral("knifeSeparator"));
    dialogBar_->addAction(Action(e.id));
  }
  ShowKnifePointButtons(false);
}

void CMainFrame::ApplyTexts() {
  const int language = g_language;
  for (auto& [id, action] : actions_) {
    if (id >= cmd::kRecentFile1 && id < cmd::kRecentFile1 + cmd::kRecentFileCount) continue;
    // Menu texts keep their mnemonics; other commands take their pop-up or bar text.
    std::string text;
    for (const MenuEntry& popup : MainMenu(language).menus)
      for (const MenuEntry& item : popup.children)
        if (item.id == id) text = item.text;
    if (text.empty()) text = CommandText(id, language);
    action->setText(Utf8(text));
    action->setIconText(Utf8(CommandText(id, language)));
    action->setToolTip(Utf8(CommandText(id, language)));
    action->setStatusTip(Utf8(CommandText(id, language)));
  }
  if (dialogBarLabel_) dialogBarLabel_->setText(Utf8(GetUIText(9, 29)));
  toolBar_->setWindowTitle(language == 1 ? QString::fromUtf8("工具栏") : QStringLiteral("Tool bar"));
  dialogBar_->setWindowTitle(language == 1 ? QString::fromUtf8("外轮廓") : QStringLiteral("Outer contour"));
}

void CMainFrame::OnApplyLanguage() {
  const int language = g_language;
  if (language != 0 && language != 1) return;
  menuResource_ = language == 1 ? kMenuChinese : kMenuEnglish;
  ApplyTexts();
  BuildMenuBar();
  RefreshCommandStates();
}

void CMainFrame::SetLanguage(int language) {
  if (language != 0 && language != 1) return;
  g_language = language;
  OnApplyLanguage();
  for (auto& listener : languageListeners_) listener();
  if (!doc_.m_fileLoaded) g_title = GetUIText(5, 0);
  view_->OnInitialUpdate();
  ShowTitle();
}

void CMainFrame::AddLanguageListener(std::function<void()> listener) {
  languageListeners_.push_back(std::move(listener));
}

void CMainFrame::EnableDialogBar(bool enabled) { dialogBar_->setEnabled(enabled); }
bool CMainFrame::DialogBarEnabled() const { return dialogBar_->isEnabled(); }

void CMainFrame::ShowKnifePointButtons(bool shown) {
  for (QAction* a : dialogBar_->actions()) {
    const int id = a->data().toInt();
    if (id == cmd::kBarDelKnifePoint || id == cmd::kBarSetKnifePoint || id == cmd::kBarConfirm ||
        a->objectName() == QStringLiteral("knifeSeparator"))
      a->setVisible(shown);
  }
}

void CMainFrame::SetStatusPane(const std::string& text) { statusPane_->setText(Utf8(text)); }
QString CMainFrame::StatusPaneText() const { return statusPane_->text(); }

void CMainFrame::ShowTitle() {
  const QString title = Utf8(g_title);
  if (windowTitle() != title) setWindowTitle(title);
}

void CMainFrame::OnJobChanged() {
  ShowTitle();
  RefreshRecentMenu();
  RefreshCommandStates();
}

QMenu* CMainFrame::MakePopup(int resource, QWidget* parent) {
  const MenuTable* table = PopupMenu(resource);
  if (!table || table->menus.empty()) return nullptr;
  RefreshCommandStates();
  auto* menu = new QMenu(parent);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  for (const MenuEntry& e : table->menus.front().children) {
    QAction* shared = Action(e.id);
    if (!shared) continue;
    // The pop-up's own text (tray " Exit ", "Cancel"), the shared action's command and state.
    QAction* a = menu->addAction(Utf8(e.text));
    a->setEnabled(shared->isEnabled());
    a->setCheckable(shared->isCheckable());
    a->setChecked(shared->isChecked());
    a->setData(e.id);
    connect(a, &QAction::triggered, shared, &QAction::trigger);
  }
  return menu;
}

QMenu* CMainFrame::ShowContextMenu(QPoint global) {
  const int resource = contextMenuId(g_language, view_->KnifeMode());
  if (resource == 0) return nullptr;
  QMenu* menu = MakePopup(resource, this);
  if (menu) menu->popup(global);
  return menu;
}

QMenu* CMainFrame::ShowTrayMenu(QPoint global) {
  QMenu* menu = MakePopup(TrayMenuId(g_language), nullptr);
  if (menu) menu->popup(global);
  return menu;
}

bool CMainFrame::QueryClose() {
  if (g_printState != kPrintIdle &&
      PromptTable(10, 0, PromptButtons::YesNoCancel, PromptIcon::Question) != PromptAnswer::Yes)
    return false;
  if (doc_.m_fileLoaded && !view_->ConfirmDiscard()) return false;
  return true;
}

void CMainFrame::closeEvent(QCloseEvent* event) {
  if (view_->IsClosed()) {
    event->accept();
    return;
  }
  // A second close while the question is open waits for its answer.
  if (closing_) {
    event->ignore();
    return;
  }
  closing_ = true;
  const bool close = QueryClose();
  if (close) view_->Close();
  closing_ = false;
  if (close) {
    event->accept();
    if (closedListener_) closedListener_();
  } else {
    event->ignore();
  }
}

void CMainFrame::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  view_->OnWindowShown();
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event) {
  if (OpenDroppedFiles(event->mimeData()->urls())) event->acceptProposedAction();
}

bool CMainFrame::OpenDroppedFiles(const QList<QUrl>& urls) {
  QString last;
  for (const QUrl& url : urls)
    if (url.isLocalFile()) last = url.toLocalFile();
  if (last.isEmpty()) return false;
  view_->OpenPlotFile(ToUtf8(last));
  return true;
}
