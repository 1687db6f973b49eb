// Pen grouping and cut order of the page writer. The groups are rebuilt by splicing list nodes,
// so no element is copied.
#include "model/pages/PageOrder.h"

#include <array>
#include <map>
#include <vector>

#include "model/pages/PageVisitOrder.h"

namespace {

constexpr int kKnifePen = 4;
constexpr int kNotKnife = -99;

bool IsKnifeLine(const CBRPattern& p) { return p.IsLine() && p.GetLine()->m_pen == kKnifePen; }

}  // namespace

void GroupByPen(PatternList& list) {
  std::array<PatternList, 5> groups;  // pens 1, 2, 4, 8, then all others
  while (!list.empty()) {
    const int pen = list.front().GetPen();
    const int g = pen == 1 ? 0 : pen == 2 ? 1 : pen == 4 ? 2 : pen == 8 ? 3 : 4;
    groups[g].splice(groups[g].end(), list, list.begin());
  }
  for (PatternList& g : groups) list.splice(list.end(), g);
}

void OrderCuts(PatternList& list) {
  int current = 0;
  auto numberFor = [&](const CBRPattern& p) {
    if (p.m_kind == kKindInnerContour && current > 0) return current;
    return ++current;
  };
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (!IsKnifeLine(*it)) {
      it->m_cutOrder = kNotKnife;
      continue;
    }
    auto next = std::next(it);
    if (it->IsMoveLine() && next != list.end() && IsKnifeLine(*next) && !next->IsMoveLine()) {
      // The move and the line it starts are one group, whatever their kinds.
      const int n = numberFor(*next);
      it->m_cutOrder = n;
      next->m_cutOrder = n;
      it = next;
      continue;
    }
    it->m_cutOrder = numberFor(*it);
  }

  PatternList others;
  std::map<int, PatternList> groups;
  while (!list.empty()) {
    const int n = list.front().m_cutOrder;
    PatternList& target = n == kNotKnife ? others : groups[n];
    target.splice(target.end(), list, list.begin());
  }
  std::vector<PatternList*> ordered;
  std::vector<CBRCoordinate> starts;
  for (auto& [n, g] : groups) {
    ordered.push_back(&g);
    starts.push_back(g.front().GetStartPoint({0, 0}));
  }
  list.splice(list.end(), others);
  if (ordered.size() > 2) {
    for (int index : ComputeVisitOrder(starts)) list.splice(list.end(), *ordered[index]);
  } else {
    for (PatternList* g : ordered) list.splice(list.end(), *g);
  }
}
