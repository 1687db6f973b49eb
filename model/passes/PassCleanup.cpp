// The clean-up passes over the element list. Every walk takes the next node before it changes
// the current one; the cutting passes work out all cut places of a line in one forward scan and
// insert the pieces together, which gives the same pieces as cutting one at a time.
#include "model/passes/PassCleanup.h"

#include <cstdint>
#include <functional>
#include <iterator>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

bool IsLineWithoutPayload(const CBRPattern& p) { return IsLineKind(p.m_kind) && !p.GetLine(); }

// Replaces the line of `it` by the pieces [cuts[k], cuts[k+1]] (cuts start with 0 and end with
// the last index); the pieces after the first become kind-54 PUPD elements right after it.
// Returns the iterator after the last inserted piece.
PatternIter InsertCutPieces(PatternList& list, PatternIter it, const std::vector<std::size_t>& cuts) {
  CBRLine& line = *it->GetLine();
  PatternIter where = std::next(it);
  for (std::size_t k = 1; k + 1 < cuts.size(); ++k) {
    CBRLine piece("PUPD", line.m_pen, line.m_lineType, line.m_readWord);
    piece.m_points.assign(line.m_points.begin() + static_cast<std::ptrdiff_t>(cuts[k]),
                          line.m_points.begin() + static_cast<std::ptrdiff_t>(cuts[k + 1]) + 1);
    list.insert(where, CBRPattern(kKindSplitPiece, std::move(piece), it->m_pieceId));
  }
  line.m_points.resize(cuts[1] + 1);
  return where;
}

}  // namespace

void RemoveOtherAndRepeatedMoves(CBRHPGLFile& file, PatternList* list) {
  PatternList& l = file.List(list);
  bool lastKeptIsMove = false;
  PatternIter lastMove = l.end();
  for (PatternIter it = l.begin(); it != l.end();) {
    PatternIter next = std::next(it);
    if (it->m_kind == kKindOther) {
      l.erase(it);
    } else if (const CBRLine* line = it->GetLine(); line && IsLineKind(it->m_kind)) {
      if (line->m_command == "PU") {
        if (lastKeptIsMove && lastMove != l.end()) l.erase(lastMove);
        lastKeptIsMove = true;
        lastMove = it;
      } else {
        lastKeptIsMove = false;
      }
    } else if (it->m_kind == kKindLabel) {
      lastKeptIsMove = false;
    }
    it = next;
  }
}

void JoinSamePenLines(CBRHPGLFile& file, PatternList* list) {
  PatternList& l = file.List(list);
  bool inRun = false;
  int runPen = 0;
  PatternIter runFirst = l.end();
  for (PatternIter it = l.begin(); it != l.end();) {
    PatternIter next = std::next(it);
    if (CBRLine* line = it->GetLine(); line && IsLineKind(it->m_kind)) {
      if (line->m_command == "PU") {
        inRun = false;
      } else if (line->m_command != "SP") {
        if (!inRun || line->m_pen != runPen) {
          inRun = true;
          runPen = line->m_pen;
          runFirst = it;
        } else {
          std::vector<CBRCoordinate>& to = runFirst->GetLine()->m_points;
          to.insert(to.end(), line->m_points.begin(), line->m_points.end());
          l.erase(it);
        }
      }
    } else if (!IsLineWithoutPayload(*it)) {
      inRun = false;  // a label or another command
    }
    it = next;
  }
}

void RemoveRepeatedStarts(CBRHPGLFile& file, PatternList* list) {
  PatternList& l = file.List(list);
  bool havePrevious = false;
  CBRCoordinate previous;
  for (PatternIter it = l.begin(); it != l.end();) {
    PatternIter next = std::next(it);
    if (const CBRLine* line = it->GetLine(); line && IsLineKind(it->m_kind)) {
      if (line->m_command == "PU") {
        if (line->PointCount() == 1) {
          const CBRCoordinate p = line->m_points.front();
          const bool repeated = havePrevious && p == previous;
          havePrevious = true;
          previous = p;
          if (repeated) l.erase(it);
        }
        // A PU line of several points (or none) leaves the state as it is.
      } else {
        havePrevious = false;
      }
    } else if (!IsLineWithoutPayload(*it)) {
      havePrevious = false;
    }
    it = next;
  }
}

void MergeMoveIntoDraw(CBRHPGLFile& file, PatternList* list) {
  PatternList& l = file.List(list);
  PatternIter pending = l.end();
  for (PatternIter it = l.begin(); it != l.end();) {
    PatternIter next = std::next(it);
    if (CBRLine* line = it->GetLine(); line && IsLineKind(it->m_kind)) {
      if (line->m_command == "PU") {
        // A move without a point has nowhere to start a drawing from.
        pending = line->m_points.empty() ? l.end() : it;
      } else if (line->m_command == "PD") {
        if (pending != l.end()) {
          const CBRLine& move = *pending->GetLine();
          if (move.m_pen == line->m_pen) {
            const CBRCoordinate start = move.m_points.back();
            line->InsertPointAtHead(start.x, start.y);
            line->m_command = "PUPD";
            l.erase(pending);
          }
          pending = l.end();
        }
      }
      // PUPD lines (and any other command) keep the pending move.
    } else if (IsLineWithoutPayload(*it)) {
      pending = l.end();
    }
    it = next;
  }
}

void SplitClosedLoops(CBRHPGLFile& file, PatternList* list) {
  PatternList& l = file.List(list);
  std::vector<std::size_t> cuts;
  for (PatternIter it = l.begin(); it != l.end();) {
    const CBRLine* line = it->GetLine();
    if (!line || !IsLineKind(it->m_kind) || line->m_command != "PUPD" || line->PointCount() < 4) {
      ++it;
      continue;
    }
    // After a cut at c the new line starts at c (equal to the first point), and its own scan
    // starts at its third point, c + 2; the last but one point is the same for every piece.
    const std::vector<CBRCoordinate>& pts = line->m_points;
    const std::size_t n = pts.size();
    const CBRCoordinate first = pts.front();
    cuts.assign(1, 0);
    for (std::size_t i = 2; i + 1 < n;) {
      if (pts[i] == first) {
        cuts.push_back(i);
        i += 2;
      } else {
        ++i;
      }
    }
    if (cuts.size() == 1) {
      ++it;
      continue;
    }
    cuts.push_back(n - 1);
    it = InsertCutPieces(l, it, cuts);
  }
}

void SplitLongLines(CBRHPGLFile& file, PatternList* list) {
  PatternList& l = file.List(list);
  std::vector<std::size_t> cuts;
  for (PatternIter it = l.begin(); it != l.end();) {
    const CBRLine* line = it->GetLine();
    if (!line || !IsLineKind(it->m_kind) || line->m_command != "PUPD" ||
        line->PointCount() <= kLongLineCut) {
      ++it;
      continue;
    }
    const std::size_t n = line->PointCount();
    cuts.assign(1, 0);
    for (std::size_t start = 0; n - start > kLongLineCut; start += kLongLineCut - 1)
      cuts.push_back(start + kLongLineCut - 1);
    cuts.push_back(n - 1);
    it = InsertCutPieces(l, it, cuts);
  }
}

void UnchainAt(PatternList& l, PatternIter it) {
  CBRLine* line = it->GetLine();
  if (!line || !IsLineKind(it->m_kind)) return;
  CBRLine* piece = line->m_next;
  line->m_next = nullptr;
  const PatternIter next = std::next(it);
  while (piece) {
    CBRLine* following = piece->m_next;
    piece->m_next = nullptr;
    l.insert(next, CBRPattern(kKindLine, std::move(*piece), it->m_pieceId));
    delete piece;
    piece = following;
  }
}

void UnchainLines(CBRHPGLFile& file, PatternList* list) {
  PatternList& l = file.List(list);
  for (PatternIter it = l.begin(); it != l.end();) {
    const PatternIter next = std::next(it);
    UnchainAt(l, it);
    it = next;
  }
}

void SplitPupdLines(CBRHPGLFile& file, PatternList* list) {
  PatternList& l = file.List(list);
  for (PatternIter it = l.begin(); it != l.end(); ++it) {
    CBRLine* line = it->GetLine();
    if (!line || !IsLineKind(it->m_kind) || line->m_command != "PUPD") continue;
    line->m_command = "PD";
    if (line->m_points.empty()) continue;  // nothing to move to
    CBRLine move("PU", line->m_pen, 0, 0);
    move.m_points.push_back(line->m_points.front());
    line->RemoveHeadPoint();
    l.insert(it, CBRPattern(it->m_kind, std::move(move), it->m_pieceId));
  }
}

void RemoveDuplicateLines(CBRHPGLFile& file, PatternList* list) {
  // Repeating "remove the first later duplicate of the first line that has one" until nothing
  // is removed leaves exactly the first line of every group of equal lines, in list order, so
  // one walk with a hash of the lines kept so far gives the same list.
  PatternList& l = file.List(list);
  auto hashOf = [](const CBRLine& line) {
    uint64_t h = std::hash<std::string>{}(line.m_command);
    auto mix = [&h](uint64_t v) { h = (h ^ v) * 0x100000001b3ull + (h >> 29); };
    mix(static_cast<uint32_t>(line.m_pen));
    mix(static_cast<uint32_t>(line.m_readWord));
    for (const CBRCoordinate& p : line.m_points)
      mix((static_cast<uint64_t>(static_cast<uint32_t>(p.x)) << 32) | static_cast<uint32_t>(p.y));
    return h;
  };
  auto same = [](const CBRLine& a, const CBRLine& b) {
    return a.m_command == b.m_command && a.m_pen == b.m_pen && a.m_readWord == b.m_readWord &&
           a.m_points == b.m_points;
  };
  std::unordered_multimap<uint64_t, const CBRLine*> kept;
  for (PatternIter it = l.begin(); it != l.end();) {
    PatternIter next = std::next(it);
    if (const CBRLine* line = it->GetLine(); line && IsLineKind(it->m_kind)) {
      const uint64_t h = hashOf(*line);
      bool duplicate = false;
      for (auto [b, e] = kept.equal_range(h); b != e && !duplicate; ++b)
        duplicate = same(*b->second, *line);
      if (duplicate) l.erase(it);
      else kept.emplace(h, line);
    }
    it = next;
  }
}

void RunLoadCleanupPasses(CBRHPGLFile& file, PatternList* list) {
  RemoveOtherAndRepeatedMoves(file, list);
  JoinSamePenLines(file, list);
  RemoveRepeatedStarts(file, list);
  MergeMoveIntoDraw(file, list);
  SplitClosedLoops(file, list);
  SplitLongLines(file, list);
}
