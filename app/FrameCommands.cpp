// The frame's own commands: Exit, About, the language commands, the recent files and the tray
// menu's Exit, Max and Min.
#include "app/AboutBox.h"
#include "app/CommandModules.h"
#include "app/MainFrame.h"
#include "app/MenuTables.h"
#include "app/RecentFiles.h"
#include "settings/AppGlobals.h"

void RegisterFrameCommands(CommandContext& c) {
  CMainFrame& frame = c.frame;
  CBrelunsoft1View& view = c.view;
  CommandRegistry& r = c.registry;

  r.Define(cmd::kAppExit, [&frame] { frame.close(); });
  r.Define(cmd::kTrayExit, [&frame] { frame.close(); });
  // The window may have been hidden by kTrayMin, so it is shown before it is raised and activated.
  r.Define(cmd::kTrayMax, [&frame] {
    frame.showMaximized();
    frame.raise();
    frame.activateWindow();
  });
  r.Define(cmd::kTrayMin, [&frame] { frame.hide(); });
  r.Define(cmd::kAppAbout, [&frame] {
    CAboutDlg box(&frame);
    box.exec();
  });

  r.Define(cmd::kLanguageEnglish, [&frame] { frame.SetLanguage(0); },
           [] { return CommandState{true, g_language == 0}; });
  r.Define(cmd::kLanguageChinese, [&frame] { frame.SetLanguage(1); },
           [] { return CommandState{true, g_language == 1}; });

  for (int i = 0; i < cmd::kRecentFileCount; ++i) {
    // `i` is captured by value because the handlers outlive the loop. The list is read again on
    // each call, since its entries can change while the commands stay defined.
    r.Define(
        cmd::kRecentFile1 + i,
        [&frame, &view, i] {
          RecentFileList* recent = view.RecentFiles();
          if (!recent || i >= static_cast<int>(recent->Entries().size())) return;
          // A copy, not a reference, because Remove changes the list while the path is still in
          // use.
          const std::string path = recent->Entries()[i];
          // An entry that no longer opens leaves the list.
          if (!view.OpenPlotFile(path)) {
            // If a job is still loaded after the failure, the entry stays: the old job was not
            // replaced, as after Cancel at the save question, which says nothing against the file.
            if (!view.GetDocument()->m_fileLoaded) recent->Remove(path);
            frame.RefreshRecentMenu();
          }
        },
        [&view, i] {
          RecentFileList* recent = view.RecentFiles();
          return CommandState{recent && i < static_cast<int>(recent->Entries().size()), false};
        });
  }
}
