// Visit order of the knife's contour groups: an open path from a fixed origin through every
// start point. Nearest neighbour on a uniform grid gives the first path; 2-opt and Or-opt moves,
// tried only towards each point's nearest neighbours, then shorten it until no move helps.
// The path is an array with a position index, so a move costs the length of what it turns.
#include "model/pages/PageVisitOrder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

constexpr int kNeighbours = 10;
constexpr double kMinGain = 1e-7;
// Nodes one nearest-neighbour query looks at, at most.
constexpr int kScanCap = 256;
// Points the local search may move in all, per point of the path (a real marker needs a few
// hundred); small paths may always be searched to the end.
constexpr long long kWorkPerPoint = 8192;
constexpr long long kWorkFloor = 1LL << 24;

// Node 0 is the origin; node i + 1 is point i.
class Points {
 public:
  Points(const std::vector<CBRCoordinate>& points, CBRCoordinate origin) {
    xs_.reserve(points.size() + 1);
    ys_.reserve(points.size() + 1);
    xs_.push_back(origin.x);
    ys_.push_back(origin.y);
    for (const CBRCoordinate& p : points) {
      xs_.push_back(p.x);
      ys_.push_back(p.y);
    }
  }
  int size() const { return static_cast<int>(xs_.size()); }
  double x(int node) const { return xs_[node]; }
  double y(int node) const { return ys_[node]; }
  // The plain square root of the squared sum: coordinates are 32-bit integers, so the squares
  // neither overflow nor underflow, and std::hypot's extra care costs several times as much.
  double Distance(int a, int b) const {
    const double dx = xs_[a] - xs_[b], dy = ys_[a] - ys_[b];
    return std::sqrt(dx * dx + dy * dy);
  }
  // For comparisons only: cheaper than the distance and ordered the same way.
  double DistanceSq(int a, int b) const {
    const double dx = xs_[a] - xs_[b], dy = ys_[a] - ys_[b];
    return dx * dx + dy * dy;
  }

 private:
  std::vector<double> xs_, ys_;
};

// A uniform grid over all nodes, for nearest-neighbour queries.
class Grid {
 public:
  explicit Grid(const Points& pts) : pts_(pts) {
    double minX = pts.x(0), maxX = minX, minY = pts.y(0), maxY = minY;
    for (int i = 1; i < pts.size(); ++i) {
      minX = std::min(minX, pts.x(i));
      maxX = std::max(maxX, pts.x(i));
      minY = std::min(minY, pts.y(i));
      maxY = std::max(maxY, pts.y(i));
    }
    minX_ = minX;
    minY_ = minY;
    // About one node per cell; a thin layout gets cells along its long side.
    const double w = maxX - minX, h = maxY - minY, n = std::max(1, pts.size());
    cell_ = std::max({1.0, std::sqrt(w * h / n) * 1.5, std::max(w, h) / n * 1.5});
    columns_ = std::clamp(static_cast<int>((maxX - minX) / cell_) + 1, 1, 4096);
    rows_ = std::clamp(static_cast<int>((maxY - minY) / cell_) + 1, 1, 4096);
    // Very long, thin layouts: widen the cells so that the grid stays within its bounds.
    cell_ = std::max({cell_, (maxX - minX) / columns_ + 1e-9, (maxY - minY) / rows_ + 1e-9});
    cells_.assign(static_cast<std::size_t>(columns_) * rows_, {});
    slot_.assign(pts.size(), -1);
  }

  void Insert(int node) {
    std::vector<int>& cell = cells_[CellOf(node)];
    slot_[node] = static_cast<int>(cell.size());
    cell.push_back(node);
  }

  void Remove(int node) {
    std::vector<int>& cell = cells_[CellOf(node)];
    const int at = slot_[node];
    const int last = cell.back();
    cell[at] = last;
    slot_[last] = at;
    cell.pop_back();
    slot_[node] = -1;
  }

  // The nearest node still in the grid, -1 when it is empty. Ties go to the lower node number.
  // In a crowded cell the search settles for the nearest of the first kScanCap nodes: any near
  // node serves a start path, and the work per query stays bounded.
  int Nearest(int from, int remaining) const {
    if (remaining <= 0) return -1;
    const int cx = Column(pts_.x(from)), cy = Row(pts_.y(from));
    int best = -1;
    double bestDistance = std::numeric_limits<double>::infinity();
    int seen = 0;
    const int maxRing = std::max(columns_, rows_);
    for (int r = 0; r <= maxRing; ++r) {
      const bool whole = VisitRing(cx, cy, r, [&](int node) {
        const double d = pts_.DistanceSq(from, node);
        if (d < bestDistance || (d == bestDistance && node < best)) {
          bestDistance = d;
          best = node;
        }
        return ++seen < kScanCap;
      });
      if (!whole || (best >= 0 && bestDistance <= (r * cell_) * (r * cell_))) break;
    }
    return best;
  }

  // The k nearest nodes of `from` (all nodes are in the grid), nearest first; in a crowded cell
  // the nearest of the first kScanCap nodes.
  std::vector<int> KNearest(int from, int k) const {
    std::vector<std::pair<double, int>> found;
    const int cx = Column(pts_.x(from)), cy = Row(pts_.y(from));
    const int maxRing = std::max(columns_, rows_);
    for (int r = 0; r <= maxRing; ++r) {
      const bool whole = VisitRing(cx, cy, r, [&](int node) {
        if (node != from) found.emplace_back(pts_.DistanceSq(from, node), node);
        return static_cast<int>(found.size()) < kScanCap;
      });
      if (!whole) break;
      if (static_cast<int>(found.size()) >= k) {
        std::nth_element(found.begin(), found.begin() + (k - 1), found.end());
        if (found[k - 1].first <= (r * cell_) * (r * cell_)) break;
      }
    }
    const std::size_t keep = std::min<std::size_t>(found.size(), static_cast<std::size_t>(k));
    std::partial_sort(found.begin(), found.begin() + static_cast<std::ptrdiff_t>(keep), found.end());
    found.resize(keep);
    std::vector<int> nodes;
    nodes.reserve(found.size());
    for (const auto& f : found) nodes.push_back(f.second);
    return nodes;
  }

 private:
  int Column(double x) const { return std::clamp(static_cast<int>((x - minX_) / cell_), 0, columns_ - 1); }
  int Row(double y) const { return std::clamp(static_cast<int>((y - minY_) / cell_), 0, rows_ - 1); }
  std::size_t CellOf(int node) const {
    return static_cast<std::size_t>(Row(pts_.y(node))) * columns_ + Column(pts_.x(node));
  }

  // Calls visit(node) for the nodes of the cells at ring distance r; stops early when visit
  // returns false, and then returns false itself.
  template <typename Visit>
  bool VisitRing(int cx, int cy, int r, Visit&& visit) const {
    auto cell = [&](int c, int row) {
      if (c < 0 || row < 0 || c >= columns_ || row >= rows_) return true;
      for (int node : cells_[static_cast<std::size_t>(row) * columns_ + c])
        if (!visit(node)) return false;
      return true;
    };
    if (r == 0) return cell(cx, cy);
    for (int c = cx - r; c <= cx + r; ++c)
      if (!cell(c, cy - r) || !cell(c, cy + r)) return false;
    for (int row = cy - r + 1; row <= cy + r - 1; ++row)
      if (!cell(cx - r, row) || !cell(cx + r, row)) return false;
    return true;
  }

  const Points& pts_;
  double minX_ = 0, minY_ = 0, cell_ = 1;
  int columns_ = 1, rows_ = 1;
  std::vector<std::vector<int>> cells_;
  std::vector<int> slot_;
};

// The open path path_[0..n] with path_[0] = origin, and the local search over it.
class PathSearch {
 public:
  PathSearch(const Points& pts, std::vector<int> path, std::vector<std::vector<int>> neighbours)
      : pts_(pts), path_(std::move(path)), neighbours_(std::move(neighbours)), pos_(path_.size()) {
    for (int i = 0; i < static_cast<int>(path_.size()); ++i) pos_[path_[i]] = i;
    const long long n = static_cast<long long>(path_.size());
    budget_ = std::max(kWorkFloor, kWorkPerPoint * n);
  }

  // Rounds: every node is tried in node order, and meanwhile the nodes whose path edges a move
  // changed are queued and tried again, so a chain of moves is followed at once instead of one
  // step per whole pass. Rounds repeat until one moves nothing, so the path ends at a local
  // optimum. Each move shortens the path by at least kMinGain and costs budget (points it
  // moves), so the search ends; the round cap guards against rounding at the limit of double
  // precision, and the budget keeps crafted inputs from taking quadratic time.
  void Run() {
    const int n = static_cast<int>(path_.size());
    queued_.assign(static_cast<std::size_t>(n), 0);
    for (int round = 0; round < 1000 && budget_ > 0; ++round) {
      const long long movesBefore = moves_;
      queue_.clear();
      for (int node = 0; node < n; ++node) {
        queued_[static_cast<std::size_t>(node)] = 1;
        queue_.push_back(node);
      }
      for (std::size_t head = 0; head < queue_.size() && budget_ > 0; ++head) {
        const int node = queue_[head];
        queued_[static_cast<std::size_t>(node)] = 0;
        while (budget_ > 0 && (TwoOpt(node) || OrOpt(node))) {
        }
        // The queue is kept short: what has been tried leaves it.
        if (head >= 65536 && head * 2 >= queue_.size()) {
          queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(head) + 1);
          head = static_cast<std::size_t>(-1);
        }
      }
      for (int node : queue_) queued_[static_cast<std::size_t>(node)] = 0;
      if (moves_ == movesBefore) break;
    }
  }

  const std::vector<int>& path() const { return path_; }

 private:
  int Last() const { return static_cast<int>(path_.size()) - 1; }
  double D(int a, int b) const { return pts_.Distance(a, b); }

  // The node at path position i is tried again (positions outside the path are passed over).
  void Touch(int i) {
    if (i < 0 || i > Last()) return;
    const int node = path_[i];
    if (queued_[static_cast<std::size_t>(node)]) return;
    queued_[static_cast<std::size_t>(node)] = 1;
    queue_.push_back(node);
  }
  // Length of the edge from position i to i + 1 (0 past the end of the open path).
  double Edge(int i) const { return i < Last() ? D(path_[i], path_[i + 1]) : 0.0; }

  // Gain of reversing path_[x+1..y], 0 <= x < y <= Last.
  double ReverseGain(int x, int y) const {
    if (y <= x + 1) return 0.0;
    const double before = Edge(x) + Edge(y);
    const double after = D(path_[x], path_[y]) + (y < Last() ? D(path_[x + 1], path_[y + 1]) : 0.0);
    return before - after;
  }

  void Reverse(int from, int to) {
    std::reverse(path_.begin() + from, path_.begin() + to + 1);
    for (int i = from; i <= to; ++i) pos_[path_[i]] = i;
    budget_ -= to - from + 1;
    ++moves_;
    // The two edges that changed; the edges inside only run the other way.
    for (int i : {from - 1, from, to, to + 1}) Touch(i);
  }

  bool TwoOpt(int a) {
    const int i = pos_[a];
    for (int c : neighbours_[a]) {
      const double dac = D(a, c);
      const int j = pos_[c];
      // a joins c in place of its successor.
      if (i < Last() && dac < Edge(i)) {
        const int x = std::min(i, j), y = std::max(i, j);
        if (ReverseGain(x, y) > kMinGain) {
          Reverse(x + 1, y);
          return true;
        }
      }
      // a joins c in place of its predecessor.
      if (i > 0 && j > 0 && dac < Edge(i - 1)) {
        const int x = std::min(i, j) - 1, y = std::max(i, j) - 1;
        if (ReverseGain(x, y) > kMinGain) {
          Reverse(x + 1, y);
          return true;
        }
      }
    }
    return false;
  }

  // Moves a run of 1 to 3 points that starts or ends at `a` next to one of its neighbours,
  // either way round.
  bool OrOpt(int a) {
    const int at = pos_[a];
    if (at == 0) return false;
    for (int length = 1; length <= 3; ++length) {
      for (int s : {at, at - length + 1}) {
        const int e = s + length - 1;
        if (s < 1 || e > Last()) continue;
        if (TryMoveRun(s, e)) return true;
        if (length == 1) break;
      }
    }
    return false;
  }

  bool TryMoveRun(int s, int e) {
    const int first = path_[s], last = path_[e];
    const int prev = path_[s - 1];
    const bool hasNext = e < Last();
    const double removeGain = D(prev, first) + (hasNext ? D(last, path_[e + 1]) : 0.0) -
                              (hasNext ? D(prev, path_[e + 1]) : 0.0);
    if (removeGain <= kMinGain) return false;
    double bestGain = kMinGain;
    int bestT = -1;
    bool bestReversed = false;
    auto consider = [&](int t) {
      // Insert between path_[t] and path_[t + 1] (or at the end when t is Last).
      if (t < 0 || t > Last() || (t >= s - 1 && t <= e)) return;
      const int u = path_[t];
      const bool hasV = t < Last();
      const int v = hasV ? path_[t + 1] : -1;
      const double uv = hasV ? D(u, v) : 0.0;
      const double forward = D(u, first) + (hasV ? D(last, v) : 0.0) - uv;
      const double reversed = D(u, last) + (hasV ? D(first, v) : 0.0) - uv;
      if (removeGain - forward > bestGain) {
        bestGain = removeGain - forward;
        bestT = t;
        bestReversed = false;
      }
      if (removeGain - reversed > bestGain) {
        bestGain = removeGain - reversed;
        bestT = t;
        bestReversed = true;
      }
    };
    for (int end : {first, last}) {
      for (int c : neighbours_[end]) {
        consider(pos_[c]);
        consider(pos_[c] - 1);
      }
    }
    if (bestT < 0) return false;
    // The nodes of the three edges that change: before and after the run, at its new place,
    // and the run's own ends.
    const int touched[] = {s - 1, e + 1, bestT, bestT + 1, s, e};
    std::vector<int> nodes;
    for (int i : touched)
      if (i >= 0 && i <= Last()) nodes.push_back(path_[i]);
    const int length = e - s + 1;
    int from, to;
    if (bestT < s) {
      std::rotate(path_.begin() + bestT + 1, path_.begin() + s, path_.begin() + e + 1);
      from = bestT + 1;
      to = e;
      if (bestReversed) std::reverse(path_.begin() + from, path_.begin() + from + length);
    } else {
      std::rotate(path_.begin() + s, path_.begin() + e + 1, path_.begin() + bestT + 1);
      from = s;
      to = bestT;
      if (bestReversed) std::reverse(path_.begin() + bestT - length + 1, path_.begin() + bestT + 1);
    }
    for (int i = from; i <= to; ++i) pos_[path_[i]] = i;
    budget_ -= to - from + 1;
    ++moves_;
    for (int node : nodes) Touch(pos_[node]);
    return true;
  }

  const Points& pts_;
  std::vector<int> path_;
  std::vector<std::vector<int>> neighbours_;
  std::vector<int> pos_;
  long long budget_ = 0;
  std::vector<int> queue_;
  std::vector<char> queued_;
  long long moves_ = 0;
};

std::vector<std::vector<int>> NeighbourLists(const Points& pts) {
  Grid grid(pts);
  for (int node = 0; node < pts.size(); ++node) grid.Insert(node);
  std::vector<std::vector<int>> lists(pts.size());
  for (int node = 0; node < pts.size(); ++node) lists[node] = grid.KNearest(node, kNeighbours);
  return lists;
}

std::vector<int> NearestNeighbourPath(const Points& pts) {
  Grid grid(pts);
  for (int node = 1; node < pts.size(); ++node) grid.Insert(node);
  std::vector<int> path;
  path.reserve(pts.size());
  path.push_back(0);
  int current = 0;
  for (int remaining = pts.size() - 1; remaining > 0; --remaining) {
    const int next = grid.Nearest(current, remaining);
    grid.Remove(next);
    path.push_back(next);
    current = next;
  }
  return path;
}

std::vector<int> ToOrder(const std::vector<int>& path) {
  std::vector<int> order;
  order.reserve(path.size() - 1);
  for (std::size_t i = 1; i < path.size(); ++i) order.push_back(path[i] - 1);
  return order;
}

}  // namespace

double VisitTravel(const std::vector<CBRCoordinate>& points, const std::vector<int>& order,
                   CBRCoordinate origin) {
  double total = 0.0;
  double x = origin.x, y = origin.y;
  for (int index : order) {
    const double nx = points[index].x, ny = points[index].y;
    total += std::hypot(nx - x, ny - y);
    x = nx;
    y = ny;
  }
  return total;
}

std::vector<int> ImproveVisitOrder(const std::vector<CBRCoordinate>& points, std::vector<int> order,
                                   CBRCoordinate origin) {
  if (points.size() < 2) return order;
  const Points pts(points, origin);
  std::vector<int> path;
  path.reserve(order.size() + 1);
  path.push_back(0);
  for (int index : order) path.push_back(index + 1);
  PathSearch search(pts, std::move(path), NeighbourLists(pts));
  search.Run();
  return ToOrder(search.path());
}

std::vector<int> ComputeVisitOrder(const std::vector<CBRCoordinate>& points, CBRCoordinate origin) {
  if (points.empty()) return {};
  // Groups that start at the same point are visited one after another: the search runs over
  // the distinct points only, so many groups on one place cannot crowd a cell.
  std::vector<int> byPlace(points.size());
  for (std::size_t i = 0; i < points.size(); ++i) byPlace[i] = static_cast<int>(i);
  auto less = [&](int a, int b) {
    const CBRCoordinate& p = points[a];
    const CBRCoordinate& q = points[b];
    return p.x != q.x ? p.x < q.x : p.y != q.y ? p.y < q.y : a < b;
  };
  std::sort(byPlace.begin(), byPlace.end(), less);
  std::vector<CBRCoordinate> places;
  std::vector<std::size_t> firstOfPlace;
  for (std::size_t i = 0; i < byPlace.size(); ++i) {
    if (i == 0 || !(points[byPlace[i]] == points[byPlace[i - 1]])) {
      places.push_back(points[byPlace[i]]);
      firstOfPlace.push_back(i);
    }
  }
  firstOfPlace.push_back(byPlace.size());

  const Points pts(places, origin);
  PathSearch search(pts, NearestNeighbourPath(pts), NeighbourLists(pts));
  search.Run();
  std::vector<int> order;
  order.reserve(points.size());
  for (int place : ToOrder(search.path())) {
    for (std::size_t i = firstOfPlace[place]; i < firstOfPlace[place + 1]; ++i) order.push_back(byPlace[i]);
  }
  return order;
}
