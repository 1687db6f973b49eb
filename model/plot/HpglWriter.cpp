// The HPGL writers. Text is appended to one growing string with std::to_chars, so writing a
// large job costs no temporary strings and no locale lookups; label bytes are copied untouched.
#include "model/plot/HpglWriter.h"

#include <charconv>
#include <cmath>
#include <vector>

void AppendHpglInt(std::string& out, int64_t value) {
  char buf[24];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  (void)ec;
  out.append(buf, end);
}

void AppendHpglFixed6(std::string& out, double value) {
  char buf[400];  // the largest float has 39 digits before the point
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 6);
  if (ec != std::errc()) return;
  out.append(buf, end);
}

namespace {

void AppendPoint(std::string& out, const CBRCoordinate& p) {
  AppendHpglInt(out, p.x);
  out += ',';
  AppendHpglInt(out, p.y);
}

void AppendPoints(std::string& out, const std::vector<CBRCoordinate>& points, std::size_t from) {
  for (std::size_t i = from; i < points.size(); ++i) {
    if (i > from) out += ',';
    AppendPoint(out, points[i]);
  }
}

void AppendPen(std::string& out, int pen) {
  out += "SP";
  AppendHpglInt(out, pen);
  out += ';';
}

// Collects the runs of the dashed writer and writes each run once it is complete.
class DashWriter {
 public:
  DashWriter(std::string& out, CBRCoordinate start) : out_(out), at_(start) {}

  void Add(CBRCoordinate p) { run_.push_back(p); }
  // Ends the current run; a drawn run writes all its points, a pen-up run only its end.
  void Finish() {
    std::size_t kept = 0;
    CBRCoordinate prev = at_;
    for (const CBRCoordinate& p : run_) {
      if (p == prev) continue;
      run_[kept++] = p;
      prev = p;
    }
    run_.resize(kept);
    if (!run_.empty()) {
      if (down_) {
        out_ += "PD";
        AppendPoints(out_, run_, 0);
      } else {
        out_ += "PU";
        AppendPoint(out_, run_.back());
      }
      out_ += ';';
      at_ = run_.back();
    }
    run_.clear();
    down_ = !down_;
  }

 private:
  std::string& out_;
  CBRCoordinate at_;
  bool down_ = true;
  std::vector<CBRCoordinate> run_;
};

int32_t RoundToInt32(double v) {
  if (v >= 2147483647.0) return 2147483647;
  if (v <= -2147483648.0) return -2147483647 - 1;
  return static_cast<int32_t>(std::lround(v));
}

}  // namespace

void CBRLine::WriteText(std::string& out, bool penSwitch) const {
  if (m_points.empty()) return;  // a line without points moves nothing and draws nothing
  if (penSwitch) AppendPen(out, m_pen);
  if (m_command == "PUPD") {
    out += "PU";
    AppendPoint(out, m_points.front());
    out += ';';
    if (m_points.size() > 1) {
      out += "PD";
      AppendPoints(out, m_points, 1);
      out += ';';
    }
    return;
  }
  // "PU" writes every point too, so the pen ends where the file left it.
  out += m_command == "PU" ? "PU" : "PD";
  AppendPoints(out, m_points, 0);
  out += ';';
}

void CBRLine::WriteDashed(std::string& out, int dashLength, const CBRCoordinate* penAt) const {
  if (m_points.empty()) return;
  const double dash = dashLength < 1 ? 1.0 : static_cast<double>(dashLength);
  std::vector<CBRCoordinate> path;
  path.reserve(m_points.size() + 1);
  if (m_command == "PUPD") {
    out += "PU";
    AppendPoint(out, m_points.front());
    out += ';';
  } else if (!penAt) {
    // Where the pen stands is unknown: reach the first point as a plain drawn line would.
    out += "PD";
    AppendPoint(out, m_points.front());
    out += ';';
  } else {
    path.push_back(*penAt);
  }
  path.insert(path.end(), m_points.begin(), m_points.end());

  DashWriter runs(out, path.front());
  double left = dash;  // length still to go in the current run
  for (std::size_t i = 0; i + 1 < path.size(); ++i) {
    const CBRCoordinate p = path[i], q = path[i + 1];
    const double dx = static_cast<double>(q.x) - p.x, dy = static_cast<double>(q.y) - p.y;
    const double length = std::sqrt(dx * dx + dy * dy);
    if (length == 0.0) continue;
    double pos = 0.0;
    for (;;) {
      const double remain = length - pos;
      if (remain < left) {
        left -= remain;
        runs.Add(q);
        break;
      }
      pos += left;  // grows by at least one unit per run, so the walk always ends
      const double t = pos / length;
      runs.Add(remain == left ? q : CBRCoordinate{RoundToInt32(p.x + dx * t), RoundToInt32(p.y + dy * t)});
      runs.Finish();
      left = dash;
      if (pos >= length) break;
    }
  }
  runs.Finish();
}

void CBRLBStr::WriteText(std::string& out, bool sp, bool dt, bool di, bool si, bool lo) const {
  if (sp) AppendPen(out, m_pen);
  if (dt) {
    out += "DT";
    out += m_terminator;
    out += ';';
  }
  if (di) {
    out += "DI";
    AppendHpglFixed6(out, m_run);
    out += ',';
    AppendHpglFixed6(out, m_rise);
    out += ';';
  }
  if (si) {
    out += "SI";
    AppendHpglFixed6(out, m_width);
    out += ',';
    AppendHpglFixed6(out, m_height);
    out += ';';
  }
  if (lo) {
    out += "LO";
    AppendHpglInt(out, m_origin);
    out += ';';
  }
  out += "PU";
  AppendPoint(out, m_position);
  out += ";LB";
  out += m_text;
  out += m_terminator;
  out += ';';
}

void CBROtherStr::WriteText(std::string& out) const {
  out += m_text;
  // The reader keeps a command without its ';'; the ';' keeps it apart from the next one.
  if (m_text.empty() || m_text.back() != ';') out += ';';
}

void HpglWriteState::UpdateLabelState(const CBRPattern& pattern) {
  if (const CBRLine* line = pattern.GetLine(); line && IsLineKind(pattern.m_kind)) {
    pen = line->m_pen;
    if (!line->m_points.empty()) {
      penKnown = true;
      penAt = line->m_points.back();
    }
  } else if (const CBRLBStr* l = pattern.GetLabel(); l && pattern.m_kind == kKindLabel) {
    label = *l;
    pen = l->m_pen;
    penKnown = false;  // the label's strokes leave the pen somewhere in its text
  }
}

int CBRHPGLFile::WriteAll(const PatternList* list, std::string& out) const {
  return WriteAll(list, out, HpglWriteOptions{});
}

bool WriteElementText(const CBRPattern& p, const HpglWriteState& state, const HpglWriteOptions& options,
                      std::string& out) {
  if (const CBRLine* line = p.GetLine(); line && IsLineKind(p.m_kind)) {
    const bool penSwitch = options.penSwitch && line->m_pen != state.pen;
    if (options.dashedHalfCut && line->m_pen == 2 && line->m_command != "PU") {
      if (penSwitch && !line->m_points.empty()) AppendPen(out, line->m_pen);
      line->WriteDashed(out, options.dashLength, state.penKnown ? &state.penAt : nullptr);
    } else {
      line->WriteText(out, penSwitch);
    }
    return true;
  }
  if (const CBRLBStr* label = p.GetLabel(); label && p.m_kind == kKindLabel) {
    const CBRLBStr& now = state.label;
    label->WriteText(out, options.penSwitch && label->m_pen != state.pen,
                     label->m_terminator != now.m_terminator,
                     label->m_run != now.m_run || label->m_rise != now.m_rise,
                     label->m_width != now.m_width || label->m_height != now.m_height,
                     label->m_origin != now.m_origin);
    return true;
  }
  if (const CBROtherStr* other = p.GetOther(); other && p.m_kind == kKindOther) {
    other->WriteText(out);
    return true;
  }
  return false;
}

int CBRHPGLFile::WriteAll(const PatternList* list, std::string& out,
                          const HpglWriteOptions& options) const {
  if (!list) return 0;
  HpglWriteState state(m_labelState);
  int written = 0;
  for (const CBRPattern& p : *list) {
    if (!WriteElementText(p, state, options, out)) continue;
    state.UpdateLabelState(p);
    ++written;
  }
  return written;
}
