// The menus in English (191) and Chinese (128), the tray menus (192, 163), the context menus
// (236/235 knife drop points, 238/237 outer contour), the tool bar and the dialog bar.
#include "app/MenuTables.h"

#include <algorithm>
#include <map>
#include <set>

#include "settings/TextTable.h"

using namespace cmd;

namespace {
MenuEntry Item(int id, const char* text) { return MenuEntry{id, text, {}}; }
MenuEntry Separator() { return MenuEntry{}; }
MenuEntry Recent() { return MenuEntry{kRecentSlot, "", {}}; }
MenuEntry Popup(const char* text, std::vector<MenuEntry> children) { return MenuEntry{0, text, std::move(children)}; }

const MenuTable& English() {
  static const MenuTable table{
      kMenuEnglish,
      {
          Popup("&File", {Item(kFileOpen, "&Open..."), Item(kFileClose, "&Close"), Item(kFileSave, "&Save"),
                          Item(kFileSavePlt, "Save PLT File"), Item(kFileSavePrinted, "&Save Printed File"),
                          Separator(), Item(kFilePrint, "&Print..."), Separator(), Recent(), Separator(),
                          Item(kAppExit, "E&xit")}),
          Popup("&Edit", {Item(kLineCut, "Line &Cut"), Item(kLineDraw, "Line &Draw"),
                          Item(kCancelEdit, "Ca&ncel Edit"), Separator(),
                          Item(kReverseLines1, "Cut &Clockwise"), Item(kReverseLines2, "Cut &Anticlockwise")}),
          Popup("&View", {Item(kZoomIn, "Zoom &In"), Item(kZoomOut, "Zoom &Out"), Separator(),
                          Item(kPenColor, "Pen Color"), Item(kCuttingColor, "Cutting Color"),
                          Item(kCuttingZoneColor, "Cutting Zone Color")}),
          Popup("&Settings", {Item(kSetPara, "&Set Para"), Item(kToolSlots, GetUIText(12, 10, 0).c_str()),
                              Item(kKnifePointMode, "Drop Point Knife Set"),
                              Item(kTrajectoryEnglish, "Trajectory optimization"), Separator(),
                              Item(kLanguageEnglish, "&English"), Item(kLanguageChinese, "Chinese"), Separator(),
                              Item(kMachineCutting, "&Cutting"), Item(kMachineTemplate, "&Template")}),
          Popup("&Output", {Item(kOutputNormal, "&Normal Output"), Item(kOutputCircle, "&Cycle Output")}),
          Popup("&Help", {Item(kAppAbout, "&About brelunsoft...")}),
      }};
  return table;
}

const MenuTable& Chinese() {
  static const MenuTable table{
      kMenuChinese,
      {
          Popup("文件(&F)", {Item(kFileOpen, "打开(&O)..."), Item(kFileClose, "关闭(&C)"), Item(kFileSave, "保存(&S)"),
                             Item(kFileSavePlt, "保存PLT文件"), Item(kFileSavePrinted, "保存输出文件"), Separator(),
                             Item(kFilePrint, "打印(&P)..."), Separator(), Recent(), Separator(),
                             Item(kAppExit, "退出(&X)")}),
          Popup("编辑(&E)", {Item(kLineCut, "切割线(&C)"), Item(kLineDraw, "画线(&D)"),
                             Item(kCancelEdit, "取消编辑(&N)"), Separator(), Item(kReverseLines1, "顺时针切割"),
                             Item(kReverseLines2, "逆时针切割")}),
          Popup("查看(&V)", {Item(kZoomIn, "放大(&I)"), Item(kZoomOut, "缩小(&O)"), Separator(),
                             Item(kPenColor, "画笔颜色"), Item(kCuttingColor, "切割颜色"),
                             Item(kCuttingZoneColor, "切割区域颜色"), Item(kSelectedColor, "选定元素颜色")}),
          Popup("设置(&S)", {Item(kSetPara, "参数设置(&P)"), Item(kToolSlots, GetUIText(12, 10, 1).c_str()),
                             Item(kKnifePointMode, "落刀点设置"), Item(kTrajectoryChinese, "轨迹优化设置"), Separator(),
                             Item(kLanguageEnglish, "English"), Item(kLanguageChinese, "Chinese"), Separator(),
                             Item(kMachineCutting, "切割机"), Item(kMachineTemplate, "模板机")}),
          Popup("输出(&O)", {Item(kOutputNormal, "普通输出(&N)"), Item(kOutputCircle, "循环输出(&C)")}),
          Popup("帮助(&H)", {Item(kAppAbout, "关于(&A)...")}),
      }};
  return table;
}

const std::vector<MenuTable>& Popups() {
  static const std::vector<MenuTable> popups{
      {kTrayMenuEnglish, {Popup("Tray", {Item(kTrayExit, " Exit "), Item(kTrayMax, " Max  "), Item(kTrayMin, " Min  ")})}},
      {kTrayMenuChinese, {Popup("Tray", {Item(kTrayExit, "退  出"), Item(kTrayMax, "最大化"), Item(kTrayMin, "最小化")})}},
      {kKnifeMenuEnglish,
       {Popup("Knife Point Set", {Item(kDelKnifePoint, "Del Knife Point"), Item(kSetKnifePoint, "Set Knife Point"),
                                  Item(kConfirmKnifePoints, "Confirm Set"), Item(kQuitKnifePoints, "Quit Set")})}},
      {kKnifeMenuChinese,
       {Popup("落刀点设置", {Item(kDelKnifePoint, "删除落刀点"), Item(kSetKnifePoint, "设置落刀点"),
                             Item(kConfirmKnifePoints, "确认设置"), Item(kQuitKnifePoints, "退出设置")})}},
      {kOuterMenuEnglish,
       {Popup("Outer contour", {Item(kOuterCut, "Cut"), Item(kOuterPen, "Pen"), Item(kOuterCancel, "Cancel")})}},
      {kOuterMenuChinese,
       {Popup("外轮廓", {Item(kOuterCut, "切割"), Item(kOuterPen, "笔"), Item(kOuterCancel, "取消")})}},
  };
  return popups;
}

const MenuEntry* Find(const std::vector<MenuEntry>& entries, int id) {
  for (const MenuEntry& e : entries) {
    if (e.id == id && e.children.empty()) return &e;
    if (const MenuEntry* inner = Find(e.children, id)) return inner;
  }
  return nullptr;
}

void Collect(const std::vector<MenuEntry>& entries, std::set<int>& ids) {
  for (const MenuEntry& e : entries) {
    if (e.children.empty() && e.id > 0) ids.insert(e.id);
    Collect(e.children, ids);
  }
}

std::string WithoutMnemonic(std::string text) {
  // "打开(&O)..." loses its "(&O)" whole.
  for (std::size_t p; (p = text.find("(&")) != std::string::npos && p + 3 < text.size() && text[p + 3] == ')';)
    text.erase(p, 4);
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&' && i + 1 < text.size() && text[i + 1] != '&') continue;
    out += text[i];
  }
  while (out.size() > 3 && out.compare(out.size() - 3, 3, "...") == 0) out.resize(out.size() - 3);
  while (!out.empty() && out.front() == ' ') out.erase(out.begin());
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}
}  // namespace

const MenuTable& MainMenu(int language) { return language == 1 ? Chinese() : English(); }

const MenuTable* PopupMenu(int resource) {
  for (const MenuTable& t : Popups())
    if (t.resource == resource) return &t;
  return nullptr;
}

int TrayMenuId(int language) { return language == 1 ? kTrayMenuChinese : kTrayMenuEnglish; }

int contextMenuId(int language, bool knifeMode) {
  if (language == 0) return knifeMode ? kKnifeMenuEnglish : kOuterMenuEnglish;
  if (language == 1) return knifeMode ? kKnifeMenuChinese : kOuterMenuChinese;
  return 0;
}

const std::vector<int>& ToolBarCommands() {
  static const std::vector<int> ids{kFileOpen,       kFilePrint,          0,
                                    kZoomIn,         kZoomOut,            0,
                                    kLineCut,        kLineDraw,           kCancelEdit,
                                    0,               kDelKnifePoint,      kSetKnifePoint,
                                    kConfirmKnifePoints, kQuitKnifePoints};
  return ids;
}

const std::vector<BarEntry>& DialogBarEntries() {
  static const std::vector<BarEntry> entries{
      {0, 9, 29, "", "", false},
      {kBarCut, 9, 31, "", "", false},
      {kBarPen, 9, 32, "", "", false},
      {kBarCancel, 9, 37, "", "", false},
      {kBarDelKnifePoint, 9, 49, "", "", true},
      {kBarSetKnifePoint, 9, 50, "", "", true},
      {kBarConfirm, -1, -1, "Confirm", "确认", true},
  };
  return entries;
}

std::string CommandText(int id, int language) {
  if (const MenuEntry* e = Find(MainMenu(language).menus, id)) return WithoutMnemonic(e->text);
  const int popupOrder[] = {language == 1 ? kTrayMenuChinese : kTrayMenuEnglish,
                            language == 1 ? kKnifeMenuChinese : kKnifeMenuEnglish,
                            language == 1 ? kOuterMenuChinese : kOuterMenuEnglish};
  for (int resource : popupOrder)
    if (const MenuEntry* e = Find(PopupMenu(resource)->menus, id)) return WithoutMnemonic(e->text);
  for (const BarEntry& b : DialogBarEntries()) {
    if (b.id != id || id == 0) continue;
    if (b.group >= 0) return GetUIText(b.group, b.item, language);
    return language == 1 ? b.chinese : b.english;
  }
  return {};
}

std::string CommandShortcut(int id) {
  static const std::map<int, std::string> keys{
      {kFileOpen, "Ctrl+O"}, {kFileSave, "Ctrl+S"}, {kFilePrint, "Ctrl+P"},
      {kZoomIn, "Ctrl+M"},   {kZoomOut, "Ctrl+L"},
  };
  auto it = keys.find(id);
  return it == keys.end() ? std::string() : it->second;
}

std::vector<int> AllCommandIds() {
  std::set<int> ids;
  Collect(English().menus, ids);
  Collect(Chinese().menus, ids);
  for (const MenuTable& t : Popups()) Collect(t.menus, ids);
  for (int id : ToolBarCommands())
    if (id) ids.insert(id);
  for (const BarEntry& b : DialogBarEntries())
    if (b.id) ids.insert(b.id);
  for (int i = 0; i < kRecentFileCount; ++i) ids.insert(kRecentFile1 + i);
  return {ids.begin(), ids.end()};
}

bool InMainMenu(int id, int language) { return Find(MainMenu(language).menus, id) != nullptr; }
