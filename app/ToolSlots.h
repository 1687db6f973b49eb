// The tool slots SP1..SP8: the choice the tool-slot dialog edits, the machine-type commands that
// change slots, and the one writer of the slot keys "sp1".."sp8".
#pragma once

#include <array>
#include <cstdint>

enum ToolType : int { kToolKissCut = 0, kToolDraw = 1, kToolCut = 2, kToolDeepCut = 3 };
constexpr int kSlotCount = 8;
constexpr int kToolTypeCount = 4;

// g_spTypeCount from g_spSlotType.
void CountSlotTypes();
// Writes the slots whose flag is set ("sp<n>", one rewrite of "Para.ini"); false when some key
// could not be stored.
bool WriteToolSlots(const std::array<bool, kSlotCount + 1>& which);
bool WriteAllToolSlots();

// 32849 Cutting: g_deviceType 0, and every deep-cut slot becomes a draw slot, in memory and in
// "Para.ini" (a cutting machine has no deep cut). Returns how many slots changed.
int SetCuttingMachine();
// 32850 Template: g_deviceType 1; no slot changes.
void SetTemplateMachine();

// The tool-slot dialog's working choice: per slot the tool type that claims it, or none. A slot
// claimed by one type cannot be taken by another until that type lets it go.
class ToolSlotChoice {
 public:
  static constexpr int kUnclaimed = -1;
  // From g_spSlotType.
  static ToolSlotChoice FromProgram();

  int Type(int slot) const { return slots_[slot]; }
  void SetType(int slot, int type) { slots_[slot] = type; }
  // What the dialog shows for the slot while `type` is the one being edited.
  bool Checked(int slot, int type) const { return slots_[slot] == type; }
  bool Enabled(int slot, int type) const { return slots_[slot] == kUnclaimed || slots_[slot] == type; }
  // Ticks or clears the slot for `type`; a slot another type claims is left alone.
  void Toggle(int slot, int type, bool on);
  // Some slot is Cut or Deep Cut: the machine has a knife.
  bool HasKnife() const;

  // OK: refused with (12,4) when no slot is Cut or Deep Cut. Else an unclaimed slot becomes
  // Draw, and g_spSlotType, g_spTypeCount and the keys "sp1".."sp8" take the choice.
  bool Accept();

 private:
  std::array<int, kSlotCount + 1> slots_{};  // index 1..8
};
