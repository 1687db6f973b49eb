// Helpers of the converter library's tests: a recording notifier, a call of the contract that
// returns the HPGL as a string, and DXF text built from groups.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dxfconv/OvrinConvert.h"

struct RecordingNotifier : OvrinNotifier {
  void Notify(std::string_view message) override { messages.emplace_back(message); }
  std::vector<std::string> messages;
};

// The HPGL Ovrin gives for a text: asks for the size first, then converts into a buffer of
// exactly that size, as a careful caller would.
inline std::string Hpgl(const std::string& dxf, int scale = 1) {
  RecordingNotifier notifier;
  std::size_t needed = 0;
  if (RunOvrin(dxf.c_str(), nullptr, scale, 0, &needed, notifier) != -1) return "<no size>";
  std::vector<char> out(needed);
  if (RunOvrin(dxf.c_str(), out.data(), scale, out.size(), nullptr, notifier) != 1) return "<failed>";
  return std::string(out.data());
}

// DXF text of (code, value) groups, codes right-aligned in three columns, each line ended by eol.
inline std::string Groups(std::initializer_list<std::pair<int, std::string_view>> groups,
                          std::string_view eol = "\r\n") {
  std::string s;
  for (const auto& [code, value] : groups) {
    const std::string c = std::to_string(code);
    s.append(c.size() < 3 ? 3 - c.size() : 0, ' ');
    s += c;
    s += eol;
    s += value;
    s += eol;
  }
  return s;
}
