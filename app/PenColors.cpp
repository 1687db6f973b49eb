// The colour commands' logic: the command's colour index, the stored choice, the settings keys.
#include "app/PenColors.h"

#include <string>
#include <vector>

#include "settings/ParaFile.h"

int PenColorIndexOfCommand(int commandId) {
  switch (commandId) {
    case 32775: return 0;
    case 32774: return 1;
    case 32777: return 2;
    case 32778: return 4;
    default: return -1;
  }
}

bool StoreChosenColor(CBRHPGLFile& file, bool fileLoaded, int index, ColorRef chosen) {
  if (!fileLoaded || index < 0 || index > 5 || file.m_penColors[index] == chosen) return false;
  file.m_penColors[index] = chosen;
  return true;
}

bool WritePenColors(const ColorRef colors[6]) {
  std::vector<ParaEntry> entries;
  for (int i = 0; i < 6; ++i) {
    const ColorRef c = colors[i];
    // COLORREF 0x00BBGGRR back to the settings' 0xRRGGBB.
    const uint32_t rgb = ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
    entries.push_back({"color" + std::to_string(i), std::to_string(rgb)});
  }
  return WriteParaEntries(entries);
}
