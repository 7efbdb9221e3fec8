// The solver bot behind `lasso validate-levels`. It reads a level's layout from the live scene,
// draws candidate loops on a grid of the visible world (a hull or a tree of paths around the
// gems, carved around trash and closed around obstacles), and plays each through an Attempt.
#include "src/LevelValidator.h"

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <queue>
#include <set>
#include <stdexcept>
#include <tuple>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "game/core/LevelLoader.h"
#include "game/level/Hammer.h"
#include "game/level/MovingObject.h"
#include "game/level/ObjManager.h"
#include "game/level/VungBun.h"
#include "game/level/testObj.h"
#include "game/rope/DragRope.h"
#include "src/Attempt.h"
#include "src/ChildJobs.h"

namespace lasso {

using engine::Vec2;

namespace {

// The visible world of the portrait camera (orthographic size 5 around (0, 1), 9:16).
constexpr float kMinX = -2.8f, kMaxX = 2.8f, kMinY = -4.0f, kMaxY = 6.0f;
constexpr float kCell = 0.05f;         // grid resolution, world units
constexpr float kSideMargin = 0.2f;    // strokes keep this far from the screen's sides
constexpr float kTopMargin = 1.2f;     // and below the HUD (level badge, timer, ink)
constexpr float kFar = 100.0f;         // "no such object" distance
constexpr float kSlowSpacing = 0.06f;  // world units a frame: a finger at 3.6 units/s
constexpr float kFastSpacing = 0.2f;   // a quick flick, 12 units/s

float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
  Vec2 ab = b - a;
  float len2 = ab.SqrLength();
  float t = len2 > 0 ? std::clamp(Vec2::Dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  return (p - (a + ab * t)).Length();
}

// A disc swept along a segment: where a round thing is now and where it will go.
struct Capsule {
  Vec2 a, b;
  float r = 0;
  float Distance(Vec2 p) const { return SegmentDistance(p, a, b) - r; }  // to its surface
};

// Distance from `p` to one fixture's shape (0 inside it).
float FixtureDistance(const b2Fixture* fixture, Vec2 p) {
  const b2Shape* shape = fixture->GetShape();
  const b2Transform& xf = fixture->GetBody()->GetTransform();
  b2Vec2 point(p.x, p.y);
  if (fixture->TestPoint(point)) return 0;
  float best = kFar;
  for (int child = 0; child < shape->GetChildCount(); ++child) {
    b2DistanceInput in;
    in.proxyA.Set(shape, child);
    in.proxyB.Set(&point, 1, 0.0f);
    in.transformA = xf;
    in.transformB.SetIdentity();
    in.useRadii = true;
    b2SimplexCache cache;
    cache.count = 0;
    b2DistanceOutput out;
    b2Distance(&out, &cache, &in);
    best = std::min(best, out.distance);
  }
  return best;
}

// How far a collider's shapes reach from `centre`.
float BoundingRadius(const engine::Collider2D& collider, Vec2 centre) {
  float r = 0;
  b2Vec2 c(centre.x, centre.y);
  for (const b2Fixture* f : collider.fixtures()) {
    const b2Transform& xf = f->GetBody()->GetTransform();
    const b2Shape* shape = f->GetShape();
    if (shape->GetType() == b2Shape::e_circle) {
      auto* circle = static_cast<const b2CircleShape*>(shape);
      r = std::max(r, (b2Mul(xf, circle->m_p) - c).Length() + circle->m_radius);
    } else if (shape->GetType() == b2Shape::e_polygon) {
      auto* polygon = static_cast<const b2PolygonShape*>(shape);
      for (int i = 0; i < polygon->m_count; ++i)
        r = std::max(r, (b2Mul(xf, polygon->m_vertices[i]) - c).Length() + polygon->m_radius);
    } else {
      for (int child = 0; child < shape->GetChildCount(); ++child) {
        b2AABB box;
        shape->ComputeAABB(&box, xf, child);
        for (b2Vec2 corner : {box.lowerBound, box.upperBound, b2Vec2(box.lowerBound.x, box.upperBound.y),
                              b2Vec2(box.upperBound.x, box.lowerBound.y)})
          r = std::max(r, (corner - c).Length());
      }
    }
  }
  return r;
}

bool IsUnder(const engine::GameObject* o, const engine::GameObject* ancestor) {
  for (; o; o = o->parent())
    if (o == ancestor) return true;
  return false;
}

void Descendants(engine::GameObject* o, std::vector<engine::GameObject*>& out) {
  out.push_back(o);
  for (auto& child : o->children()) Descendants(child.get(), out);
}

// A level as the bot sees it, on a grid over the visible world: distances from each cell centre to
// the obstacles (objects a stroke may not cross), to trash (now or where it walks) and to gems.
struct LevelMap {
  static constexpr int W = static_cast<int>((kMaxX - kMinX) / kCell + 0.5f);
  static constexpr int H = static_cast<int>((kMaxY - kMinY) / kCell + 0.5f);
  std::vector<float> dObj, dTrash, dTarget;
  std::vector<float> dTrashNow;  // to trash where it stands now, walkers and swings not followed
  std::vector<uint8_t> inBounds;
  std::vector<Capsule> targets, trash;
  Vec2 anchor;
  float ropeHalf = 0.08f;
  int countTime = 0;

  static int Index(int i, int j) { return j * W + i; }
  static Vec2 Centre(int i, int j) { return {kMinX + (i + 0.5f) * kCell, kMinY + (j + 0.5f) * kCell}; }
  static Vec2 Centre(int index) { return Centre(index % W, index / W); }
  static int CellOf(Vec2 p) {
    int i = std::clamp(static_cast<int>(std::floor((p.x - kMinX) / kCell)), 0, W - 1);
    int j = std::clamp(static_cast<int>(std::floor((p.y - kMinY) / kCell)), 0, H - 1);
    return Index(i, j);
  }
  float Clearance(Vec2 p) const {
    int c = CellOf(p);
    return std::min({dObj[c], dTrash[c], dTarget[c]});
  }
};

// Reads the level placed by the attempt that was started last.
LevelMap ReadLevel() {
  LevelMap map;
  const int cells = LevelMap::W * LevelMap::H;
  map.dObj.assign(cells, kFar);
  map.dTrash.assign(cells, kFar);
  map.dTrashNow.assign(cells, kFar);
  map.dTarget.assign(cells, kFar);
  map.inBounds.assign(cells, 0);
  for (int j = 0; j < LevelMap::H; ++j)
    for (int i = 0; i < LevelMap::W; ++i) {
      Vec2 c = LevelMap::Centre(i, j);
      map.inBounds[LevelMap::Index(i, j)] = c.x > kMinX + kSideMargin && c.x < kMaxX - kSideMargin &&
                                            c.y > kMinY + kSideMargin && c.y < kMaxY - kTopMargin;
    }
  if (!DragRope::_ || !DragRope::_->start) throw std::runtime_error("the scene has no rope anchor");
  map.anchor = DragRope::_->start->transform().position();
  map.ropeHalf = DragRope::_->ropeWidth * 0.5f;
  if (!LevelLoader::_ || !LevelLoader::_->levelObj) throw std::runtime_error("no level was placed");
  map.countTime = LevelLoader::_->CoutdownTime;
  engine::GameObject* level = LevelLoader::_->levelObj.get();
  const engine::GameObject* trashContainer =
      ObjManager::_ && ObjManager::_->trashContainer ? ObjManager::_->trashContainer.get() : nullptr;
  const int objLayer = engine::Layers::NameToLayer("Obj");

  std::vector<engine::GameObject*> all;
  Descendants(level, all);
  std::vector<const engine::Collider2D*> mud, obstacles, staticTrash;
  std::vector<bool> trashHasShape;  // at rest, with a collider: measured exactly below
  std::vector<Vec2> trashNow;       // where each trash stands at the start
  std::unordered_map<const engine::GameObject*, Vec2> swings;  // hammer heads and how far they go
  for (engine::GameObject* o : all) {
    if (o->GetComponent<VungBun>())
      if (auto* c = o->GetComponent<engine::Collider2D>()) mud.push_back(c);
    if (auto* hammer = o->GetComponent<Hammer>(); hammer && hammer->hammerHead)
      swings[hammer->hammerHead.get()] = {hammer->Length * static_cast<int>(hammer->direction), 0};
  }

  // Where a body in the mud ends up: it sinks until it has left the mud's bottom.
  auto sunkTo = [&](Vec2 p, float r) {
    auto inMud = [&](Vec2 q) {
      for (auto* m : mud)
        for (const b2Fixture* f : m->fixtures())
          if (f->TestPoint(b2Vec2(q.x, q.y))) return true;
      return false;
    };
    Vec2 q = p;
    while (inMud(q) && q.y > kMinY) q.y -= 0.02f;
    return q.y < p.y ? Vec2{q.x, q.y - r} : p;
  };

  for (engine::GameObject* o : all) {
    if (o == level || o->IsDestroying() || !o->activeInHierarchy()) continue;
    auto* collider = o->GetComponent<engine::Collider2D>();
    auto* target = o->GetComponent<testObj>();
    if (o->GetComponent<VungBun>()) continue;
    if (!collider && !target) continue;
    Vec2 p = o->transform.position();
    float r = collider ? BoundingRadius(*collider, p) : 0.25f;
    Capsule zone{p, p, r};
    if (auto* walker = o->GetComponent<MovingObject>()) {
      if (walker->startPosition) zone.a = walker->startPosition->transform.position();
      if (walker->endPosition) zone.b = walker->endPosition->transform.position();
    } else if (auto swing = swings.find(o); swing != swings.end()) {
      zone.b = zone.a + swing->second;
    } else if (o->CompareTag("Piece") && !mud.empty()) {
      zone.b = sunkTo(p, r);
    }
    bool moves = zone.a != zone.b || zone.a != p;
    if (target) {
      map.targets.push_back(zone);
    } else if ((trashContainer && IsUnder(o, trashContainer)) || o->CompareTag("Trash")) {
      map.trash.push_back(zone);
      trashNow.push_back(p);
      trashHasShape.push_back(!moves && collider);
      if (!moves && collider) staticTrash.push_back(collider);
    } else if (o->layer == objLayer) {
      if (moves) {
        map.trash.push_back(zone);  // a walking obstacle: keep the loop off its path
        trashNow.push_back(p);
        trashHasShape.push_back(false);
      } else {
        obstacles.push_back(collider);
      }
    }
  }

  for (int idx = 0; idx < cells; ++idx) {
    Vec2 c = LevelMap::Centre(idx);
    for (const Capsule& t : map.targets) map.dTarget[idx] = std::min(map.dTarget[idx], t.Distance(c));
    for (size_t t = 0; t < map.trash.size(); ++t) {
      if (trashHasShape[t]) continue;
      map.dTrash[idx] = std::min(map.dTrash[idx], map.trash[t].Distance(c));
      Capsule now = map.trash[t];
      now.a = now.b = trashNow[t];
      map.dTrashNow[idx] = std::min(map.dTrashNow[idx], now.Distance(c));
    }
  }
  // Shapes at rest get exact distances (a long shelf is not a disc); only near them, for speed.
  auto exact = [&](const std::vector<const engine::Collider2D*>& colliders, std::vector<float>& field) {
    for (const engine::Collider2D* collider : colliders)
      for (const b2Fixture* f : collider->fixtures()) {
        b2AABB box = f->GetAABB(0);
        for (int child = 1; child < f->GetShape()->GetChildCount(); ++child) box.Combine(f->GetAABB(child));
        const float reach = 2.0f;
        int i0 = std::max(0, static_cast<int>((box.lowerBound.x - reach - kMinX) / kCell));
        int i1 = std::min(LevelMap::W - 1, static_cast<int>((box.upperBound.x + reach - kMinX) / kCell));
        int j0 = std::max(0, static_cast<int>((box.lowerBound.y - reach - kMinY) / kCell));
        int j1 = std::min(LevelMap::H - 1, static_cast<int>((box.upperBound.y + reach - kMinY) / kCell));
        for (int j = j0; j <= j1; ++j)
          for (int i = i0; i <= i1; ++i) {
            int idx = LevelMap::Index(i, j);
            field[idx] = std::min(field[idx], FixtureDistance(f, LevelMap::Centre(i, j)));
          }
      }
  };
  exact(obstacles, map.dObj);
  exact(staticTrash, map.dTrash);
  exact(staticTrash, map.dTrashNow);
  if (map.targets.empty()) throw std::runtime_error("the level has no targets");
  return map;
}

using Mask = std::vector<uint8_t>;

// Cells within `radius` of `p`.
void Stamp(Mask& mask, Vec2 centre, float radius) {
  int reach = static_cast<int>(std::ceil(radius / kCell)) + 1;
  int c = LevelMap::CellOf(centre);
  int ci = c % LevelMap::W, cj = c / LevelMap::W;
  for (int j = std::max(0, cj - reach); j <= std::min(LevelMap::H - 1, cj + reach); ++j)
    for (int i = std::max(0, ci - reach); i <= std::min(LevelMap::W - 1, ci + reach); ++i)
      if ((LevelMap::Centre(i, j) - centre).Length() <= radius) mask[LevelMap::Index(i, j)] = 1;
}

void StampCapsule(Mask& mask, const Capsule& k, float grow) {
  float len = (k.b - k.a).Length();
  int steps = std::max(1, static_cast<int>(std::ceil(len / kCell)));
  for (int s = 0; s <= steps; ++s)
    Stamp(mask, k.a + (k.b - k.a) * (static_cast<float>(s) / steps), k.r + grow);
}

// Components of `mask` by 4-neighbourhood: a label per cell (−1 outside the mask).
std::vector<int> Label(const Mask& mask, int& count) {
  std::vector<int> label(mask.size(), -1);
  count = 0;
  std::vector<int> stack;
  for (size_t s = 0; s < mask.size(); ++s) {
    if (!mask[s] || label[s] >= 0) continue;
    label[s] = count;
    stack.push_back(static_cast<int>(s));
    while (!stack.empty()) {
      int c = stack.back();
      stack.pop_back();
      int i = c % LevelMap::W, j = c / LevelMap::W;
      const int next[4][2] = {{i + 1, j}, {i - 1, j}, {i, j + 1}, {i, j - 1}};
      for (auto& n : next) {
        if (n[0] < 0 || n[1] < 0 || n[0] >= LevelMap::W || n[1] >= LevelMap::H) continue;
        int k = LevelMap::Index(n[0], n[1]);
        if (mask[k] && label[k] < 0) label[k] = count, stack.push_back(k);
      }
    }
    ++count;
  }
  return label;
}

struct RegionParams {
  float margin = 0.5f;          // room around each gem, world units
  float trashClearance = 0.3f;  // the loop stays this far from trash
  float objClearance = 0.12f;   // and this far (beyond the rope's half width) from obstacles
  float anchorRadius = 0.35f;   // the loop passes around the anchor at about this distance
  bool wholeSweep = true;       // keep off every place walkers and hammers reach, not only where they are
};

// Convex hull of the gems' discs and the anchor's disc.
Mask HullRegion(const LevelMap& map, const RegionParams& rp) {
  std::vector<Vec2> pts;
  auto disc = [&](Vec2 c, float r) {
    for (int k = 0; k < 32; ++k) {
      float a = 2 * 3.14159265f * k / 32;
      pts.push_back(c + Vec2{std::cos(a), std::sin(a)} * r);
    }
  };
  for (const Capsule& t : map.targets) disc(t.a, t.r + rp.margin), disc(t.b, t.r + rp.margin);
  disc(map.anchor, rp.anchorRadius);
  std::sort(pts.begin(), pts.end(), [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  std::vector<Vec2> hull(2 * pts.size());
  size_t k = 0;
  for (size_t i = 0; i < pts.size(); ++i) {
    while (k >= 2 && Vec2::Cross(hull[k - 1] - hull[k - 2], pts[i] - hull[k - 2]) <= 0) --k;
    hull[k++] = pts[i];
  }
  for (size_t i = pts.size() - 1, t = k + 1; i > 0; --i) {
    while (k >= t && Vec2::Cross(hull[k - 1] - hull[k - 2], pts[i - 1] - hull[k - 2]) <= 0) --k;
    hull[k++] = pts[i - 1];
  }
  hull.resize(k - 1);
  Mask mask(map.inBounds.size(), 0);
  for (size_t idx = 0; idx < mask.size(); ++idx) {
    Vec2 c = LevelMap::Centre(static_cast<int>(idx));
    bool inside = true;
    for (size_t i = 0; i < hull.size() && inside; ++i)
      inside = Vec2::Cross(hull[(i + 1) % hull.size()] - hull[i], c - hull[i]) >= 0;
    mask[idx] = inside;
  }
  return mask;
}

// Shortest paths from the anchor to each gem in turn (from the tree built so far), kept away from
// trash and obstacles, thickened by the margin.
Mask TreeRegion(const LevelMap& map, const RegionParams& rp, std::string& why) {
  const int cells = static_cast<int>(map.inBounds.size());
  const std::vector<float>& dTrash = rp.wholeSweep ? map.dTrash : map.dTrashNow;
  auto passable = [&](int c) {
    return map.inBounds[c] && dTrash[c] > rp.margin + rp.trashClearance &&
           map.dObj[c] > map.ropeHalf + rp.objClearance;
  };
  Mask tree(cells, 0);
  tree[LevelMap::CellOf(map.anchor)] = 1;
  std::vector<bool> reached(map.targets.size(), false);
  for (size_t round = 0; round < map.targets.size(); ++round) {
    std::vector<float> dist(cells, std::numeric_limits<float>::infinity());
    std::vector<int> from(cells, -1);
    using Item = std::pair<float, int>;
    std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
    for (int c = 0; c < cells; ++c)
      if (tree[c]) dist[c] = 0, open.push({0.0f, c});
    int goal = -1;
    while (!open.empty()) {
      auto [d, c] = open.top();
      open.pop();
      if (d > dist[c]) continue;
      Vec2 p = LevelMap::Centre(c);
      bool isGoal = false;
      for (size_t t = 0; t < map.targets.size() && !isGoal; ++t)
        isGoal = !reached[t] && map.targets[t].Distance(p) <= rp.margin * 0.5f;
      if (isGoal) {
        goal = c;
        break;
      }
      int i = c % LevelMap::W, j = c / LevelMap::W;
      for (int dj = -1; dj <= 1; ++dj)
        for (int di = -1; di <= 1; ++di) {
          if (!di && !dj) continue;
          int ni = i + di, nj = j + dj;
          if (ni < 0 || nj < 0 || ni >= LevelMap::W || nj >= LevelMap::H) continue;
          int n = LevelMap::Index(ni, nj);
          // The anchor's own cell may sit in a tight spot; leaving it is always allowed.
          if (!passable(n)) continue;
          float nd = d + ((di && dj) ? 1.41421356f : 1.0f);
          if (nd < dist[n]) dist[n] = nd, from[n] = c, open.push({nd, n});
        }
    }
    if (goal < 0) {
      why = "no way through to every gem";
      return Mask(cells, 0);
    }
    for (int c = goal; c >= 0 && !tree[c]; c = from[c]) tree[c] = 1;
    Vec2 g = LevelMap::Centre(goal);
    for (size_t t = 0; t < map.targets.size(); ++t)
      if (map.targets[t].Distance(g) <= rp.margin * 0.5f + kCell) reached[t] = true;
  }
  Mask region(cells, 0);
  for (int c = 0; c < cells; ++c)
    if (tree[c]) Stamp(region, LevelMap::Centre(c), rp.margin);
  for (const Capsule& t : map.targets) StampCapsule(region, t, rp.margin);
  Stamp(region, map.anchor, rp.anchorRadius);
  return region;
}

// Makes a region drawable as one loop: inside the screen, clear of trash, obstacles either wholly
// in or wholly out (the stroke may not cross them), one piece holding the anchor and every gem,
// no holes. Empty when that can be had, else why not.
std::string FinishRegion(const LevelMap& map, const RegionParams& rp, Mask& region) {
  const int cells = static_cast<int>(region.size());
  const std::vector<float>& dTrash = rp.wholeSweep ? map.dTrash : map.dTrashNow;
  Mask trashZone(cells), objZone(cells);
  for (int c = 0; c < cells; ++c) {
    trashZone[c] = dTrash[c] < rp.trashClearance;
    objZone[c] = map.dObj[c] < map.ropeHalf + rp.objClearance;
    region[c] = region[c] && map.inBounds[c] && !trashZone[c];
  }
  int count = 0;
  std::vector<int> label = Label(objZone, count);
  std::vector<int> in(count, 0), size(count, 0);
  std::vector<bool> blocked(count, false);
  for (int c = 0; c < cells; ++c) {
    if (label[c] < 0) continue;
    size[label[c]]++;
    in[label[c]] += region[c];
    if (trashZone[c] || !map.inBounds[c]) blocked[label[c]] = true;
  }
  for (int c = 0; c < cells; ++c) {
    int l = label[c];
    if (l < 0 || in[l] == 0 || in[l] == size[l]) continue;
    region[c] = !blocked[l];
  }
  // The piece holding the anchor.
  int parts = 0;
  std::vector<int> pieces = Label(region, parts);
  int anchorPiece = pieces[LevelMap::CellOf(map.anchor)];
  if (anchorPiece < 0) return "the anchor is not in the region";
  for (int c = 0; c < cells; ++c) region[c] = pieces[c] == anchorPiece;
  // Fill holes; a hole holding trash cannot be drawn around with one loop.
  Mask outside(cells, 0);
  for (int c = 0; c < cells; ++c) outside[c] = !region[c];
  std::vector<int> gaps = Label(outside, parts);
  std::vector<bool> open(parts, false);
  for (int i = 0; i < LevelMap::W; ++i)
    for (int j : {0, LevelMap::H - 1})
      if (gaps[LevelMap::Index(i, j)] >= 0) open[gaps[LevelMap::Index(i, j)]] = true;
  for (int j = 0; j < LevelMap::H; ++j)
    for (int i : {0, LevelMap::W - 1})
      if (gaps[LevelMap::Index(i, j)] >= 0) open[gaps[LevelMap::Index(i, j)]] = true;
  for (int c = 0; c < cells; ++c) {
    if (gaps[c] < 0 || open[gaps[c]]) continue;
    if (dTrash[c] <= 0) return "trash in a hole of the region";
    region[c] = 1;
  }
  // LASSO_SOLVER_DUMP=1 draws each region on stderr ('#' inside, 'O'/'o' obstacle room in/out,
  // 't' trash room), for whoever is tuning a level.
  if (std::getenv("LASSO_SOLVER_DUMP")) {
    for (int j = LevelMap::H - 1; j >= 0; j -= 2) {
      std::string row;
      for (int i = 0; i < LevelMap::W; i += 1) {
        int c = LevelMap::Index(i, j);
        row += region[c] ? (objZone[c] ? 'O' : '#') : (trashZone[c] ? 't' : (objZone[c] ? 'o' : '.'));
      }
      std::fprintf(stderr, "%s\n", row.c_str());
    }
  }
  // Every gem well inside.
  for (const Capsule& t : map.targets)
    for (Vec2 p : {t.a, t.b}) {
      for (int k = 0; k < 8; ++k) {
        float a = 2 * 3.14159265f * k / 8;
        Vec2 q = p + Vec2{std::cos(a), std::sin(a)} * (t.r + map.ropeHalf);
        if (!region[LevelMap::CellOf(q)])
          return "no room round the gem at (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
      }
    }
  return "";
}

// The region's outline as one closed polyline, counter-clockwise: marching squares over a
// slightly blurred mask (which rounds the grid's stairs).
std::vector<Vec2> Outline(const Mask& region) {
  const int W = LevelMap::W, H = LevelMap::H;
  std::vector<float> f(region.begin(), region.end());
  for (int pass = 0; pass < 2; ++pass) {
    std::vector<float> g(f.size(), 0);
    for (int j = 1; j < H - 1; ++j)
      for (int i = 1; i < W - 1; ++i) {
        float s = 0;
        for (int dj = -1; dj <= 1; ++dj)
          for (int di = -1; di <= 1; ++di) s += f[LevelMap::Index(i + di, j + dj)];
        g[LevelMap::Index(i, j)] = s / 9;
      }
    f.swap(g);
  }
  const float iso = 0.5f;
  // Edge ids: 2·index for the edge to the right neighbour, 2·index+1 for the one above.
  std::unordered_map<int, Vec2> where;
  std::unordered_map<int, std::vector<int>> links;
  auto edgePoint = [&](int i0, int j0, int i1, int j1) {
    int id = 2 * LevelMap::Index(i0, j0) + (j1 != j0);
    if (!where.count(id)) {
      float a = f[LevelMap::Index(i0, j0)], b = f[LevelMap::Index(i1, j1)];
      float t = std::clamp((iso - a) / (b - a), 0.0f, 1.0f);
      where[id] = LevelMap::Centre(i0, j0) + (LevelMap::Centre(i1, j1) - LevelMap::Centre(i0, j0)) * t;
    }
    return id;
  };
  auto link = [&](int a, int b) {
    links[a].push_back(b);
    links[b].push_back(a);
  };
  for (int j = 0; j < H - 1; ++j)
    for (int i = 0; i < W - 1; ++i) {
      bool v0 = f[LevelMap::Index(i, j)] > iso, v1 = f[LevelMap::Index(i + 1, j)] > iso;
      bool v2 = f[LevelMap::Index(i + 1, j + 1)] > iso, v3 = f[LevelMap::Index(i, j + 1)] > iso;
      int code = v0 | v1 << 1 | v2 << 2 | v3 << 3;
      if (code == 0 || code == 15) continue;
      auto bottom = [&] { return edgePoint(i, j, i + 1, j); };
      auto right = [&] { return edgePoint(i + 1, j, i + 1, j + 1); };
      auto top = [&] { return edgePoint(i, j + 1, i + 1, j + 1); };
      auto left = [&] { return edgePoint(i, j, i, j + 1); };
      float centre = (f[LevelMap::Index(i, j)] + f[LevelMap::Index(i + 1, j)] +
                      f[LevelMap::Index(i + 1, j + 1)] + f[LevelMap::Index(i, j + 1)]) /
                     4;
      switch (code) {
        case 1:
        case 14: link(left(), bottom()); break;
        case 2:
        case 13: link(bottom(), right()); break;
        case 3:
        case 12: link(left(), right()); break;
        case 4:
        case 11: link(right(), top()); break;
        case 6:
        case 9: link(bottom(), top()); break;
        case 7:
        case 8: link(left(), top()); break;
        case 5:
          if (centre > iso)
            link(left(), top()), link(bottom(), right());
          else
            link(left(), bottom()), link(right(), top());
          break;
        case 10:
          if (centre > iso)
            link(left(), bottom()), link(right(), top());
          else
            link(left(), top()), link(bottom(), right());
          break;
      }
    }
  std::set<int> seen;
  std::vector<Vec2> best;
  float bestArea = 0;
  for (auto& [startId, unused] : links) {
    (void)unused;
    if (seen.count(startId)) continue;
    std::vector<Vec2> loop;
    int prev = -1, cur = startId;
    while (cur >= 0 && !seen.count(cur)) {
      seen.insert(cur);
      loop.push_back(where[cur]);
      int next = -1;
      for (int n : links[cur])
        if (n != prev && !seen.count(n)) {
          next = n;
          break;
        }
      prev = cur, cur = next;
    }
    float area = 0;
    for (size_t i = 0; i < loop.size(); ++i) area += Vec2::Cross(loop[i], loop[(i + 1) % loop.size()]);
    area *= 0.5f;
    if (std::abs(area) > std::abs(bestArea)) bestArea = area, best = std::move(loop);
  }
  if (bestArea < 0) std::reverse(best.begin(), best.end());
  return best;
}

// A stroke along a closed outline: from its point nearest the anchor, once round, one point a frame
// `spacing` apart, rounded as the printed stroke will be.
std::vector<Vec2> StrokeAlong(std::vector<Vec2> loop, Vec2 anchor, bool clockwise, float spacing) {
  if (loop.size() < 3) return {};
  if (clockwise) std::reverse(loop.begin(), loop.end());
  size_t first = 0;
  for (size_t i = 1; i < loop.size(); ++i)
    if ((loop[i] - anchor).SqrLength() < (loop[first] - anchor).SqrLength()) first = i;
  std::rotate(loop.begin(), loop.begin() + first, loop.end());
  loop.push_back(loop.front());
  std::vector<Vec2> out;
  float total = 0;
  for (size_t i = 1; i < loop.size(); ++i) total += (loop[i] - loop[i - 1]).Length();
  size_t seg = 1;
  float segStart = 0;
  for (float t = 0; t < total - spacing * 0.5f; t += spacing) {
    while (seg + 1 < loop.size() && segStart + (loop[seg] - loop[seg - 1]).Length() < t)
      segStart += (loop[seg] - loop[seg - 1]).Length(), ++seg;
    float len = (loop[seg] - loop[seg - 1]).Length();
    float u = len > 0 ? std::clamp((t - segStart) / len, 0.0f, 1.0f) : 0.0f;
    out.push_back(loop[seg - 1] + (loop[seg] - loop[seg - 1]) * u);
  }
  for (Vec2& p : out) p = {std::round(p.x * 100) / 100, std::round(p.y * 100) / 100};
  // The printed form is what a replay reads: play exactly that.
  return ParseStroke(FormatStroke(out));
}

// A slow spiral in open ground near the anchor that reaches nothing: more than 80 points, so the
// countdown to the final check outlasts the empty-rope deadline. Empty when no such spot exists.
std::vector<Vec2> EmptyStroke(const LevelMap& map) {
  const int points = 100;
  const float outer = 0.45f, inner = 0.2f, clear = 0.45f;
  auto spiral = [&](Vec2 c) {
    std::vector<Vec2> s;
    for (int k = 0; k < points; ++k) {
      float u = static_cast<float>(k) / (points - 1);
      float a = u * 2.6f * 3.14159265f, r = outer + (inner - outer) * u;
      s.push_back(c + Vec2{std::cos(a), std::sin(a)} * r);
    }
    return s;
  };
  auto segmentClear = [&](Vec2 a, Vec2 b) {
    int steps = std::max(1, static_cast<int>((b - a).Length() / kCell));
    for (int k = 0; k <= steps; ++k) {
      Vec2 p = a + (b - a) * (static_cast<float>(k) / steps);
      if (!map.inBounds[LevelMap::CellOf(p)] && (p - map.anchor).Length() > 0.3f) return false;
      if (map.Clearance(p) < clear) return false;
    }
    return true;
  };
  std::vector<std::pair<float, int>> order;
  for (int c = 0; c < static_cast<int>(map.inBounds.size()); ++c) {
    float d = (LevelMap::Centre(c) - map.anchor).Length();
    if (d >= 0.8f && map.inBounds[c] && map.Clearance(LevelMap::Centre(c)) >= outer + clear)
      order.push_back({d, c});
  }
  std::sort(order.begin(), order.end());
  for (auto [d, c] : order) {
    std::vector<Vec2> s = spiral(LevelMap::Centre(c));
    bool ok = segmentClear(map.anchor, s.front()) && segmentClear(s.back(), map.anchor);
    for (size_t k = 1; k < s.size() && ok; ++k) ok = segmentClear(s[k - 1], s[k]);
    if (ok) {
      for (Vec2& p : s) p = {std::round(p.x * 100) / 100, std::round(p.y * 100) / 100};
      return ParseStroke(FormatStroke(s));
    }
  }
  return {};
}

// One try: the stroke played through the game until the attempt is decided or its time is up.
AttemptReport Play(const SessionOptions& session, int level, int countTime, const std::vector<Vec2>& stroke) {
  Attempt attempt(session, level, stroke);
  int after = (countTime + 3) * 60;
  attempt.Play(after, true);
  return attempt.Report();
}

struct Candidate {
  std::vector<Vec2> stroke;
  std::string how;
  std::string why;  // why there is no stroke, when there is none
};

// Candidates, likeliest first: a region (a convex loop before a tree of paths, a middling margin
// before tight or wide ones, near trash before far from it) in both directions round, and a way to
// draw it (an unhurried finger, then a pause before drawing, a quick flick, …). Cheap regions are
// tried with every way of drawing before costly ones are tried at all.
std::vector<std::function<Candidate()>> CandidatePlan(const LevelMap& map) {
  struct Shape {
    int variant;  // 0 hull, 1 tree
    float margin, clearance;
    bool wholeSweep;
    std::shared_ptr<std::optional<std::vector<Vec2>>> loop;  // built when first asked for
    std::shared_ptr<std::string> why;
  };
  struct Timing {
    float spacing;  // world units a frame
    int hold;       // frames the finger rests where it touched before it moves
    const char* name;
  };
  std::vector<Shape> shapes;
  for (float clearance : {0.3f, 0.6f})
    for (float margin : {0.5f, 0.7f, 0.35f, 0.9f, 1.2f})
      for (int variant = 0; variant < 2; ++variant)
        // Where nothing moves the second is the first again, and costs nothing (same stroke).
        for (bool wholeSweep : {true, false})
          shapes.push_back({variant, margin, clearance, wholeSweep,
                            std::make_shared<std::optional<std::vector<Vec2>>>(),
                            std::make_shared<std::string>()});
  const Timing timings[] = {{kSlowSpacing, 0, "slow"},
                            {kSlowSpacing, 40, "slow after 0.7 s"},
                            {kFastSpacing, 0, "fast"},
                            {kSlowSpacing, 90, "slow after 1.5 s"},
                            {kFastSpacing, 40, "fast after 0.7 s"},
                            {0.12f, 0, "brisk"}};
  std::vector<std::tuple<int, size_t, size_t, bool>> order;  // rank, shape, timing, clockwise
  for (size_t sh = 0; sh < shapes.size(); ++sh)
    for (size_t t = 0; t < std::size(timings); ++t)
      for (bool clockwise : {false, true})
        order.push_back({static_cast<int>(sh) + 8 * static_cast<int>(t), sh, t, clockwise});
  std::stable_sort(order.begin(), order.end(),
                   [](const auto& a, const auto& b) { return std::get<0>(a) < std::get<0>(b); });
  std::vector<std::function<Candidate()>> plan;
  for (auto& [rank, sh, t, clockwise] : order) {
    (void)rank;
    const Shape& shape = shapes[sh];
    const Timing& timing = timings[t];
    char how[128];
    std::snprintf(how, sizeof how, "%s m=%.2f trash=%.2f%s %s %s", shape.variant == 0 ? "hull" : "tree",
                  shape.margin, shape.clearance, shape.wholeSweep ? "" : " (hazards where they stand)",
                  clockwise ? "cw" : "ccw", timing.name);
    plan.push_back([&map, shape, timing, clockwise = clockwise, label = std::string(how)] {
      if (!*shape.loop) {
        RegionParams rp;
        rp.margin = shape.margin;
        rp.trashClearance = shape.clearance;
        rp.wholeSweep = shape.wholeSweep;
        Mask region = shape.variant == 0 ? HullRegion(map, rp) : TreeRegion(map, rp, *shape.why);
        if (shape.why->empty()) *shape.why = FinishRegion(map, rp, region);
        *shape.loop = shape.why->empty() ? Outline(region) : std::vector<Vec2>{};
      }
      Candidate c{StrokeAlong(**shape.loop, map.anchor, clockwise, timing.spacing), label, *shape.why};
      if (!c.stroke.empty()) c.stroke.insert(c.stroke.begin(), timing.hold, c.stroke.front());
      return c;
    });
  }
  return plan;
}

// The strokes a first-time player tries, to measure how much a level asks beyond them: a circle
// round the targets' bounding box and the convex loop round the targets and the anchor, both blind
// to trash and obstacles, each drawn both ways round by an unhurried finger and kept on the screen.
std::vector<std::pair<std::string, std::vector<Vec2>>> SimpleStrokes(const LevelMap& map) {
  Vec2 lo{kFar, kFar}, hi{-kFar, -kFar};
  float reach = 0;
  for (const Capsule& t : map.targets) {
    lo = {std::min(lo.x, t.a.x), std::min(lo.y, t.a.y)};
    hi = {std::max(hi.x, t.a.x), std::max(hi.y, t.a.y)};
    reach = std::max(reach, t.r);
  }
  const Vec2 centre = (lo + hi) * 0.5f;
  const float radius = (hi - lo).Length() * 0.5f + reach + 0.45f;
  std::vector<Vec2> circle;
  for (int k = 0; k < 72; ++k) {
    float a = 2 * 3.14159265f * k / 72;
    Vec2 p = centre + Vec2{std::cos(a), std::sin(a)} * radius;
    circle.push_back({std::clamp(p.x, kMinX + kSideMargin, kMaxX - kSideMargin),
                      std::clamp(p.y, kMinY + kSideMargin, kMaxY - kTopMargin)});
  }
  RegionParams rp;
  Mask hull = HullRegion(map, rp);
  for (size_t c = 0; c < hull.size(); ++c) hull[c] = hull[c] && map.inBounds[c];
  std::vector<Vec2> hullLoop = Outline(hull);
  return {{"circle ccw", StrokeAlong(circle, map.anchor, false, kSlowSpacing)},
          {"circle cw", StrokeAlong(circle, map.anchor, true, kSlowSpacing)},
          {"hull ccw", StrokeAlong(hullLoop, map.anchor, false, kSlowSpacing)},
          {"hull cw", StrokeAlong(hullLoop, map.anchor, true, kSlowSpacing)}};
}

// Why the search found nothing, in a designer's words: how the tries ended, or why none could be drawn.
std::string UnsolvedWhy(int attempts, const std::map<std::string, int>& ends, const std::string& noRoom) {
  if (attempts == 0)
    return "no loop the bot draws fits round the gems" + (noRoom.empty() ? std::string() : " (" + noRoom + ")");
  std::string why = "none of the " + std::to_string(attempts) + " tries won (";
  bool first = true;
  for (const auto& [end, count] : ends) {
    why += (first ? "" : ", ") + std::to_string(count) + (end == "undecided" ? " undecided" : " ended by " + end);
    first = false;
  }
  return why + ")";
}

}  // namespace

std::string FormatStroke(const std::vector<Vec2>& points) {
  std::string out;
  char buf[48];
  for (size_t i = 0; i < points.size(); ++i) {
    // Rounded first so that "-0.00" never appears.
    float x = std::round(points[i].x * 100) / 100, y = std::round(points[i].y * 100) / 100;
    std::snprintf(buf, sizeof buf, "%s%.2f,%.2f", i ? ";" : "", x == 0 ? 0.0f : x, y == 0 ? 0.0f : y);
    out += buf;
  }
  return out;
}

std::vector<Vec2> CarefulLoop(float margin, bool clockwise) {
  LevelMap map = ReadLevel();
  RegionParams rp;
  rp.margin = margin;
  Mask hull = HullRegion(map, rp);
  for (size_t c = 0; c < hull.size(); ++c) hull[c] = hull[c] && map.inBounds[c];
  return StrokeAlong(Outline(hull), map.anchor, clockwise, kSlowSpacing);
}

nlohmann::json LevelVerdict::ToJson() const {
  nlohmann::json j = {
      {"level", level},
      {"countTime", countTime},
      {"solved", solved},
      {"stroke", stroke},
      {"how", how},
      {"attempts", attempts},
      {"decidedAt", decidedAt},
      {"seconds", seconds},
      {"emptyRope", {{"held", emptyRopeHeld}, {"endReason", emptyRopeEnd}, {"stroke", emptyRopeStroke}}},
      {"sturdy", sturdy},
      {"sturdinessPlays", sturdinessPlays},
      {"simpleWins", simpleWins},
      {"simpleStrokes", nlohmann::json::object()},
  };
  for (const auto& [name, won] : simpleStrokes) j["simpleStrokes"][name] = won;
  if (!why.empty()) j["why"] = why;
  if (!error.empty()) j["error"] = error;
  return j;
}

LevelVerdict LevelVerdict::FromJson(const nlohmann::json& j) {
  LevelVerdict v;
  v.level = j.value("level", 0);
  v.countTime = j.value("countTime", 0);
  v.solved = j.value("solved", false);
  v.stroke = j.value("stroke", "");
  v.how = j.value("how", "");
  v.attempts = j.value("attempts", 0);
  v.decidedAt = j.value("decidedAt", 0.0f);
  v.seconds = j.value("seconds", 0.0);
  if (j.contains("emptyRope")) {
    const auto& e = j["emptyRope"];
    v.emptyRopeHeld = e.value("held", false);
    v.emptyRopeEnd = e.value("endReason", "");
    v.emptyRopeStroke = e.value("stroke", "");
  }
  v.sturdy = j.value("sturdy", false);
  v.sturdinessPlays = j.value("sturdinessPlays", 0);
  v.simpleWins = j.value("simpleWins", 0);
  if (j.contains("simpleStrokes"))
    for (const auto& [name, won] : j["simpleStrokes"].items()) v.simpleStrokes.push_back({name, won.get<bool>()});
  v.why = j.value("why", "");
  v.error = j.value("error", "");
  return v;
}

int LevelValidator::LevelCount() const {
  GameSession session(_options.session);
  if (!LevelLoader::_ || !LevelLoader::_->data)
    throw std::runtime_error("the GamePlay scene has no level catalogue");
  return LevelLoader::_->data->Count();
}

LevelVerdict LevelValidator::Validate(int level) const {
  auto begin = std::chrono::steady_clock::now();
  LevelVerdict v;
  v.level = level;
  try {
    LevelMap map;
    {
      Attempt look(_options.session, level, {});
      look.Play(0);
      map = ReadLevel();
    }
    v.countTime = map.countTime;

    // LASSO_SOLVER_TRACE=1 tells every try on stderr, for whoever is tuning a level.
    const char* traceVar = std::getenv("LASSO_SOLVER_TRACE");
    const bool trace = traceVar && *traceVar && std::string(traceVar) != "0";
    std::set<std::string> tried;
    std::map<std::string, int> ends;  // how the tries that did not win ended
    std::string noRoom;               // why the first candidate that could not be drawn could not
    for (auto& next : CandidatePlan(map)) {
      if (v.attempts >= _options.maxAttempts) break;
      Candidate c = next();
      if (c.stroke.size() < 3) {
        if (trace && !c.why.empty())
          std::fprintf(stderr, "level %d %s: %s\n", level, c.how.c_str(), c.why.c_str());
        if (noRoom.empty()) noRoom = c.why;
        continue;
      }
      std::string text = FormatStroke(c.stroke);
      if (!tried.insert(text).second) continue;
      ++v.attempts;
      AttemptReport r = Play(_options.session, level, map.countTime, c.stroke);
      if (trace)
        std::fprintf(stderr, "level %d try %d (%s, %zu points): %s, %s at %.2f s\n", level, v.attempts,
                     c.how.c_str(), c.stroke.size(), r.decided ? (r.won ? "win" : "lose") : "undecided",
                     r.endReason.c_str(), r.decidedAt);
      if (trace && std::string(traceVar) == "2") std::fprintf(stderr, "  stroke %s\n", text.c_str());
      if (!r.decided || !r.won) {
        ++ends[r.decided ? r.endReason : "undecided"];
        continue;
      }
      // A win that needs the physics steps to fall just so is no answer to give a player (or a
      // journey, which meets the level at another moment and in a world that has seen other
      // levels): the same stroke begun a frame later must win too, and begun two or three frames
      // later a finger's breadth aside. The first fragile win is kept in case no sturdy one turns up.
      bool sturdy = true;
      const std::pair<int, Vec2> variations[] = {{1, {0, 0}}, {3, {0.03f, 0.03f}}, {2, {-0.03f, 0.0f}}};
      for (auto [later, aside] : variations) {
        std::vector<Vec2> shifted = c.stroke;
        for (Vec2& p : shifted) p = p + aside;
        shifted.insert(shifted.begin(), later, shifted.front());
        AttemptReport again = Play(_options.session, level, map.countTime, shifted);
        ++v.sturdinessPlays;
        if (!again.decided || !again.won) {
          sturdy = false;
          break;
        }
      }
      if (trace) std::fprintf(stderr, "level %d try %d: %s\n", level, v.attempts, sturdy ? "sturdy" : "fragile");
      if (!v.solved || sturdy) {
        v.solved = true;
        v.sturdy = sturdy;
        v.stroke = text;
        v.how = c.how;
        v.decidedAt = r.decidedAt;
      }
      if (sturdy) break;
    }
    if (!v.solved) v.why = UnsolvedWhy(v.attempts, ends, noRoom);

    for (auto& [name, stroke] : SimpleStrokes(map)) {
      bool won = false;
      if (stroke.size() >= 3) {
        AttemptReport r = Play(_options.session, level, map.countTime, stroke);
        won = r.decided && r.won;
        if (trace)
          std::fprintf(stderr, "level %d simple %s: %s, %s %s\n", level, name.c_str(), won ? "win" : "lose",
                       r.endReason.c_str(), r.loseReason.c_str());
        if (trace && std::string(traceVar) == "2") std::fprintf(stderr, "  stroke %s\n", FormatStroke(stroke).c_str());
      }
      v.simpleStrokes.push_back({name, won});
      v.simpleWins += won;
    }

    std::vector<Vec2> empty = EmptyStroke(map);
    if (empty.empty()) {
      v.emptyRopeEnd = "no open ground near the anchor for an empty stroke";
    } else {
      v.emptyRopeStroke = FormatStroke(empty);
      AttemptReport r = Play(_options.session, level, map.countTime, empty);
      v.emptyRopeEnd = r.decided ? r.endReason : "undecided";
      v.emptyRopeHeld = r.decided && !r.won && r.endReason == "empty rope";
    }
  } catch (const std::exception& e) {
    v.error = e.what();
  }
  v.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  return v;
}

std::vector<LevelVerdict> LevelValidator::ValidateAll(const std::vector<int>& levels, int jobs) const {
  const std::vector<ChildOutcome> outcomes = RunChildJobs(
      levels.size(), jobs, [&](size_t i) { return Validate(levels[i]).ToJson().dump(); },
      _options.levelSeconds);
  std::vector<LevelVerdict> verdicts(levels.size());
  for (size_t i = 0; i < levels.size(); ++i) {
    const ChildOutcome& o = outcomes[i];
    LevelVerdict& v = verdicts[i];
    if (o.timedOut) {
      // A level whose search ran past its time was stopped and is reported, not waited on.
      v.level = levels[i];
      v.seconds = _options.levelSeconds;
      char why[96];
      std::snprintf(why, sizeof why, "gave up after %g s (the time limit of a level)", _options.levelSeconds);
      v.error = why;
      continue;
    }
    try {
      v = LevelVerdict::FromJson(nlohmann::json::parse(o.out));
    } catch (const std::exception&) {
      v = LevelVerdict{};
      v.level = levels[i];
      v.error = o.signal ? "the level's process died of signal " + std::to_string(o.signal)
                         : "the level's process ended without a verdict";
    }
  }
  return verdicts;
}

}  // namespace lasso
