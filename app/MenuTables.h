// The command ids of the program and its menus, tool bars and context menus as tables, one per
// language, free of any window: the main frame builds its menu bar, bars and pop-ups from them,
// and tests check them without a window.
#pragma once

#include <string>
#include <vector>

namespace cmd {
// File
constexpr int kFileOpen = 57601, kFileClose = 57602, kFileSave = 57603, kFileSavePlt = 57604;
constexpr int kFileSavePrinted = 32803, kFilePrint = 57607, kAppExit = 57665;
constexpr int kRecentFile1 = 57616;  // kRecentFile1 + 0..3
constexpr int kRecentFileCount = 4;
// Edit
constexpr int kLineCut = 32779, kLineDraw = 32780, kCancelEdit = 32782;
constexpr int kReverseLines1 = 32993, kReverseLines2 = 32994;
// View
constexpr int kZoomIn = 32783, kZoomOut = 32784;
constexpr int kPenColor = 32775, kCuttingColor = 32774, kCuttingZoneColor = 32778, kSelectedColor = 32777;
// Settings
constexpr int kSetPara = 32772, kToolSlots = 32807, kKnifePointMode = 32915;
constexpr int kTrajectoryEnglish = 241, kTrajectoryChinese = 239;
constexpr int kLanguageEnglish = 32837, kLanguageChinese = 32838;
constexpr int kMachineCutting = 32849, kMachineTemplate = 32850;
constexpr int kUnitCalibration = 32797;  // in no menu
// Output
constexpr int kOutputNormal = 32924, kOutputCircle = 32923;
// Help
constexpr int kAppAbout = 57664;
// Knife drop points (tool bar and knife point menu)
constexpr int kDelKnifePoint = 32954, kSetKnifePoint = 32955, kConfirmKnifePoints = 32956;
constexpr int kQuitKnifePoints = 32957;
// Outer contour (context menu)
constexpr int kOuterCut = 32960, kOuterPen = 32961, kOuterCancel = 32963;
// Dialog bar buttons
constexpr int kBarCut = 1033, kBarPen = 1032, kBarCancel = 1043;
constexpr int kBarDelKnifePoint = 1044, kBarSetKnifePoint = 1045, kBarConfirm = 1046;
// Tray menu
constexpr int kTrayExit = 32809, kTrayMax = 32812, kTrayMin = 32813;
}  // namespace cmd

// Menu resources by number.
constexpr int kMenuChinese = 128, kMenuEnglish = 191;
constexpr int kTrayMenuChinese = 163, kTrayMenuEnglish = 192;
constexpr int kKnifeMenuEnglish = 236, kKnifeMenuChinese = 235;
constexpr int kOuterMenuEnglish = 238, kOuterMenuChinese = 237;

// One entry of a menu: a command, a separator (id 0), the recent-file slot (kRecentSlot) or a
// submenu (children).
constexpr int kRecentSlot = -1;
struct MenuEntry {
  int id = 0;
  std::string text;  // UTF-8, with '&' before the mnemonic
  std::vector<MenuEntry> children;
};
struct MenuTable {
  int resource = 0;
  std::vector<MenuEntry> menus;  // the bar's pop-ups, each with its entries as children
};

// The main menu of the language (0 English, 1 Chinese); any other language gives the English.
const MenuTable& MainMenu(int language);
// The tray menu (163 / 192) and the context menus (235..238) by resource number; null when
// there is no such menu.
const MenuTable* PopupMenu(int resource);
int TrayMenuId(int language);

// The context menu of the drawing area: 236 / 235 in knife drop point mode, else 238 / 237;
// 0 (none) for a language other than 0 and 1.
int contextMenuId(int language, bool knifeMode);

// The tool bar's commands in order (0 a separator).
const std::vector<int>& ToolBarCommands();

// The dialog bar: a label and buttons, texts from the text table where it has them.
struct BarEntry {
  int id = 0;             // 0: the label
  int group = -1, item = -1;  // text (group, item), when the table has it
  const char* english = "";   // else these
  const char* chinese = "";
  bool knifeModeOnly = false;
};
const std::vector<BarEntry>& DialogBarEntries();

// The text of a command in the language's tables (menus first, then the pop-ups, then the
// dialog bar's own texts), without '&'; empty when none has it.
std::string CommandText(int id, int language);
// The keyboard shortcut of a command ("Ctrl+O"); empty when it has none.
std::string CommandShortcut(int id);
// Every command id of the menus, pop-ups, tool bar and dialog bar, sorted, once each.
std::vector<int> AllCommandIds();
// Whether the id is in the language's main menu.
bool InMainMenu(int id, int language);
