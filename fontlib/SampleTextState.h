// What the sample-text dialog keeps between its calls and the choices it turns into a record,
// without Qt: the record it shows and leaves (g_formatCopy), its font folder and combo index,
// the alignment radios and the fonts its combo offers.
#pragma once

#include <string>
#include <vector>

#include "fontlib/Tesmar.h"

namespace tesmar {

// The dialog's record: the last one shown or confirmed. No layout writes it.
extern _FontDispPurpoAdjParam g_formatCopy;
// The dialog's font folder, with a trailing '/'; empty until the first dialog resolves it to
// the library's "FONTS" folder.
extern std::string g_fontFolder;
// The combo entry chosen last.
extern int g_sampleComboIndex;

// The four languages the combo lists first, and their big-font files.
inline constexpr int kLanguageCount = 4;
const char* LanguageTitle(int index);     // GBK: "简体", "繁体", "日文", "韩文"
const char* LanguageFontFile(int index);  // "ChineseSimp.SHX", ...; null outside 0..3

// Radio index of an alignment value: 8, 16, 32 give 0, 1, 2 (vertical); 1, 2, 4 give 0, 1, 2
// (horizontal); anything else the default, 1 vertically and 0 horizontally.
int VerticalRadio(int vAlign);
int HorizontalRadio(int hAlign);
inline int VerticalAlign(int radio) { return 8 << radio; }
inline int HorizontalAlign(int radio) { return 1 << radio; }

// A font file the combo lists after the languages: its title and its real file name.
struct FontFileEntry {
  std::string title;
  std::string file;
};
// The regular files of folder whose names end in ".shx" in any case, by name.
std::vector<FontFileEntry> ListShxFiles(const std::string& folder);

// g_fontFolder, resolved first when empty; false when the library's folder is unknown.
bool SampleFontFolder(std::string& folder);

}  // namespace tesmar

namespace tesmar {

// Text of the dialog's edits and mailboxes: GBK bytes in the record, UTF-8 on screen. Bytes
// that do not convert are left out.
std::string Utf8FromGbk(const std::string& gbk);
std::string GbkFromUtf8(const std::string& utf8);

// Which screen edge a window was left touching: 1 left, 4 right, 8 top, 0 none (left first).
int EdgeCode(int left, int top, int right, int screenLeft, int screenTop, int screenRight);
// Where a window of that width and height stands when slid off at that edge, 3 pixels showing.
void HiddenPosition(int edge, int x, int y, int width, int height, int screenLeft, int screenTop,
                    int screenRight, int& hx, int& hy);

}  // namespace tesmar
