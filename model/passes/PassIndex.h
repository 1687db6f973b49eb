// Small lookup structures of the piece passes: a flat hash from 64-bit keys (packed points or
// grid cells) to dense numbers, and groups of ordered items per key built in one sort. They
// let a pass ask "which ends lie here" without walking the whole list for every question.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "model/plot/PlotModel.h"

inline uint64_t PackPoint(int64_t x, int64_t y) {
  return (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) | static_cast<uint32_t>(y);
}
inline uint64_t PointKey(CBRCoordinate p) { return PackPoint(p.x, p.y); }

// Cells of 8 x 8 units: the box of points near one point (5 x 5) touches at most 2 x 2 cells.
constexpr int kNearCellShift = 3;
inline int64_t NearCell(int64_t v) { return v >> kNearCellShift; }  // floor for negatives too

// Calls visit(key) with the packed key of each cell that the box of points near q touches.
template <typename Visit>
void ForEachNearCell(CBRCoordinate q, Visit&& visit) {
  const int64_t x0 = NearCell(int64_t{q.x} - 2), x1 = NearCell(int64_t{q.x} + 2);
  const int64_t y0 = NearCell(int64_t{q.y} - 2), y1 = NearCell(int64_t{q.y} + 2);
  for (int64_t cx = x0; cx <= x1; ++cx)
    for (int64_t cy = y0; cy <= y1; ++cy) visit(PackPoint(cx, cy));
}

// Open addressing from a 64-bit key to a number; every key may occur, so slots carry a flag.
class FlatKeyMap {
 public:
  explicit FlatKeyMap(std::size_t expected = 0) { Reset(expected); }
  void Reset(std::size_t expected) {
    std::size_t cap = 16;
    while (cap < expected * 2 + 2) cap <<= 1;
    m_keys.assign(cap, 0);
    m_values.assign(cap, 0);
    m_used.assign(cap, 0);
    m_mask = cap - 1;
    m_size = 0;
  }
  // The value of key, or -1.
  int64_t Find(uint64_t key) const {
    for (std::size_t s = Slot(key);; s = (s + 1) & m_mask) {
      if (!m_used[s]) return -1;
      if (m_keys[s] == key) return m_values[s];
    }
  }
  // Inserts key with value unless present; returns the value held.
  uint32_t Insert(uint64_t key, uint32_t value) {
    if ((m_size + 1) * 2 > m_keys.size()) Grow();
    for (std::size_t s = Slot(key);; s = (s + 1) & m_mask) {
      if (!m_used[s]) {
        m_used[s] = 1;
        m_keys[s] = key;
        m_values[s] = value;
        ++m_size;
        return value;
      }
      if (m_keys[s] == key) return m_values[s];
    }
  }
  std::size_t Size() const { return m_size; }

 private:
  std::size_t Slot(uint64_t k) const {
    k ^= k >> 33;
    k *= 0xff51afd7ed558ccdull;
    k ^= k >> 33;
    return static_cast<std::size_t>(k) & m_mask;
  }
  void Grow() {
    std::vector<uint64_t> keys = std::move(m_keys);
    std::vector<uint32_t> values = std::move(m_values);
    std::vector<uint8_t> used = std::move(m_used);
    Reset(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i)
      if (used[i]) Insert(keys[i], values[i]);
  }
  std::vector<uint64_t> m_keys;
  std::vector<uint32_t> m_values;
  std::vector<uint8_t> m_used;
  std::size_t m_mask = 0;
  std::size_t m_size = 0;
};

// Items grouped by key, each group in ascending item order, with a head per group that passes
// can move past items that no longer count.
class KeyGroups {
 public:
  // entries: (key, item); sorted here.
  void Build(std::vector<std::pair<uint64_t, int32_t>>& entries) {
    std::sort(entries.begin(), entries.end());
    m_map.Reset(entries.size());
    m_begin.clear();
    m_items.clear();
    m_items.reserve(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
      if (i == 0 || entries[i].first != entries[i - 1].first) {
        m_map.Insert(entries[i].first, static_cast<uint32_t>(m_begin.size()));
        m_begin.push_back(static_cast<uint32_t>(m_items.size()));
      }
      if (m_items.size() == m_begin.back() || m_items.back() != entries[i].second)
        m_items.push_back(entries[i].second);
    }
    m_begin.push_back(static_cast<uint32_t>(m_items.size()));
    m_head.assign(m_begin.begin(), m_begin.end() - 1);
  }
  // The group of key, or -1.
  int64_t Find(uint64_t key) const { return m_map.Find(key); }
  uint32_t& Head(int64_t g) { return m_head[static_cast<std::size_t>(g)]; }
  uint32_t End(int64_t g) const { return m_begin[static_cast<std::size_t>(g) + 1]; }
  int32_t Item(uint32_t i) const { return m_items[i]; }

 private:
  FlatKeyMap m_map;
  std::vector<uint32_t> m_begin;
  std::vector<uint32_t> m_head;
  std::vector<int32_t> m_items;
};
