// Tool slots: the slot table is the program-wide g_spSlotType with its type counts; every
// change of it here is written to "Para.ini" at once, so the next start sees the same slots.
#include "app/ToolSlots.h"

#include <string>
#include <vector>

#include "app/Prompter.h"
#include "settings/AppGlobals.h"
#include "settings/ParaFile.h"

// Keeps the slot table, its counts per type and the stored keys in step. A change goes into
// g_spSlotType first, then CountSlotTypes rebuilds the counts from zero, and the writers read the
// table last. ToolSlotChoice works on its own copy, taken by FromProgram, and touches the shared
// table only in Accept.
void CountSlotTypes() {
  for (uint8_t& count : g_spTypeCount) count = 0;
  for (int n = 1; n <= kSlotCount; ++n)
    if (g_spSlotType[n] < kToolTypeCount) ++g_spTypeCount[g_spSlotType[n]];
}

bool WriteToolSlots(const std::array<bool, kSlotCount + 1>& which) {
  std::vector<ParaEntry> entries;
  for (int n = 1; n <= kSlotCount; ++n)
    if (which[n]) entries.push_back({"sp" + std::to_string(n), std::to_string(int{g_spSlotType[n]})});
  return entries.empty() || WriteParaEntries(entries);
}

bool WriteAllToolSlots() {
  std::array<bool, kSlotCount + 1> all;
  all.fill(true);
  return WriteToolSlots(all);
}

// With slots 2 and 5 on deep cut, both become draw slots, only "sp2" and "sp5" are written, and
// the result is 2.
int SetCuttingMachine() {
  g_deviceType = 0;
  std::array<bool, kSlotCount + 1> changed{};
  int count = 0;
  for (int n = 1; n <= kSlotCount; ++n) {
    if (g_spSlotType[n] == kToolDeepCut) {
      g_spSlotType[n] = kToolDraw;
      changed[n] = true;
      ++count;
    }
  }
  CountSlotTypes();
  WriteToolSlots(changed);
  return count;
}

void SetTemplateMachine() { g_deviceType = 1; }

ToolSlotChoice ToolSlotChoice::FromProgram() {
  ToolSlotChoice choice;
  choice.slots_[0] = kUnclaimed;
  for (int n = 1; n <= kSlotCount; ++n) {
    const int type = g_spSlotType[n];
    // A stored value of 4 or more is no known type and counts as unclaimed.
    choice.slots_[n] = type < kToolTypeCount ? type : kUnclaimed;
  }
  return choice;
}

void ToolSlotChoice::Toggle(int slot, int type, bool on) {
  // The range is tested first because Enabled indexes slots_ unchecked.
  if (slot < 1 || slot > kSlotCount || !Enabled(slot, type)) return;
  slots_[slot] = on ? type : kUnclaimed;
}

bool ToolSlotChoice::HasKnife() const {
  for (int n = 1; n <= kSlotCount; ++n)
    if (slots_[n] == kToolCut || slots_[n] == kToolDeepCut) return true;
  return false;
}

bool ToolSlotChoice::Accept() {
  // Tested before anything changes, so a refusal leaves table, counts and file as they were.
  if (!HasKnife()) {
    PromptTable(12, 4, PromptButtons::Ok, PromptIcon::Warning);
    return false;
  }
  for (int n = 1; n <= kSlotCount; ++n) {
    if (slots_[n] == kUnclaimed) slots_[n] = kToolDraw;
    g_spSlotType[n] = static_cast<uint8_t>(slots_[n]);
  }
  CountSlotTypes();
  WriteAllToolSlots();
  return true;
}
