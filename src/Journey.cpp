/*
 * Plays a written test script against a running game as a player would, with fingers, keys and
 * waits, and checks what is on screen. ParseJourney turns the text into a tree of steps and
 * refuses a malformed line before anything runs; Run walks that tree, and Step carries out one
 * entry by feeding input and advancing frames. A step that does not hold throws Failure, which Run
 * prints with the script's name and line before it stops. The session, its input and the Watch
 * component belong to one World, so whatever replaces the session must be followed by BindSession
 * before the next frame.
 */
#include "src/Journey.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <set>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/input/Key.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "platform/CurlRemoteConfigService.h"
#include "platform/Reachability.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/ShownControls.h"
#include "engine/ui/Text.h"
#include "game/ads/AdNetworks.h"
#include "game/ads/MaxAdsClient.h"
#include "game/app/HotReload.h"
#include "game/core/LevelLoader.h"
#include "game/core/MsgBus.h"
#include "game/remoteconfig/TamberRemoteConfig.h"
#include "game/rope/DragRope.h"
#include "game/ui/UIController.h"
#include "src/ChildProgram.h"
#include "src/JourneyInput.h"
#include "src/LevelValidator.h"
#include "src/editor/EditorDriver.h"
#include "src/editor/EditorView.h"
#include "src/editor/LevelEditor.h"

namespace lasso {

namespace {

constexpr int kTapFrames = 6;          // a finger's 0.1 s tap
constexpr float kFrameTime = 1.0f / 60;  // seconds a journey frame advances (game time too, unless paused)
// Serves as the limit of a wait-for step that names none, and as the longest an ad may take to
// load or to end. It is counted in journey frames, not on the wall clock. The ad messages spell
// out "30 s", so they must change along with it.
constexpr float kDefaultWaitFor = 30;  // seconds
constexpr int kMaxShotSide = 8192;     // pixels
// A script a person writes nests repeats two or three deep; playing one runs through a recursion
// as deep as its nesting.
constexpr size_t kMaxNesting = 16;
// Steps a whole script may run, repeats counted out: the catalogue journey, the longest, runs a few
// hundred. A million is hours of play, and a repeat of 100000 inside another is not a test.
constexpr int64_t kMaxStepsRun = 1'000'000;

// A step that did not hold: what was seen.
struct Failure {
  // Run prints this after the step's own text. Failure does not derive from std::exception, so the
  // catch blocks for runtime_error inside the steps let it through unchanged.
  std::string seen;
};

// The carriage return is in the set so that scripts saved with Windows line ends read the same. A
// string of nothing but blanks gives "", because b would be npos too and the subtraction would
// mean nothing.
std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r"), b = s.find_last_not_of(" \t\r");
  return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

// Splits at any run of white space, so the spacing between words is lost; steps that need their
// text as written go back to the line through RestAfter.
std::vector<std::string> Words(const std::string& s) {
  std::vector<std::string> out;
  std::istringstream in(s);
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// The whole string has to be used up: "1.5" passes, while "1.5x", "" and "+1.5" do not. The
// isfinite test is needed because from_chars accepts "inf" and "nan", which would slip through
// range checks such as v < 0.
bool ParseFloat(const std::string& s, float& v) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && p == s.data() + s.size() && std::isfinite(v);
}

// A number too large for an int fails here through ec instead of wrapping, so callers have just
// their own range left to check.
bool ParseInt(const std::string& s, int& v) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && p == s.data() + s.size();
}

// Seconds as a count of journey frames: never negative, never absurd.
bool ParseSeconds(const std::string& s, float& v) { return ParseFloat(s, v) && v >= 0 && v <= 24 * 3600; }

// "X,Y" in screen pixels.
bool ParsePoint(const std::string& s, engine::Vec2& p) {
  // Splits at the first comma and lets ParseFloat judge both sides, so "270,480" is a point while
  // "1,2,3" fails on its second half, "2,3".
  size_t comma = s.find(',');
  return comma != std::string::npos && ParseFloat(s.substr(0, comma), p.x) &&
         ParseFloat(s.substr(comma + 1), p.y);
}

// Both sides must be whole numbers from 64 to kMaxShotSide: "540x960" gives w 540 and h 960, and
// "540x" or "32x960" is refused. w and h may already be overwritten when it returns false.
bool ParseSize(const std::string& s, int& w, int& h) {
  size_t x = s.find('x');
  return x != std::string::npos && ParseInt(s.substr(0, x), w) && ParseInt(s.substr(x + 1), h) && w >= 64 &&
         h >= 64 && w <= kMaxShotSide && h <= kMaxShotSide;
}

// Key::None stands for an unknown name, which CheckStep turns into an error, so Step can use the
// result unchecked. Escape and Back are the same key.
engine::Key KeyNamed(const std::string& name) {
  static const std::map<std::string, engine::Key> keys = {
      {"Escape", engine::Key::Escape}, {"Back", engine::Key::Escape}, {"Space", engine::Key::Space},
      {"Return", engine::Key::Return}, {"Tab", engine::Key::Tab},     {"Backspace", engine::Key::Backspace}};
  auto it = keys.find(name);
  if (it != keys.end()) return it->second;
  // Works as long as the letters follow one another in the Key enum: "C" is Key::A plus 2.
  if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z')  // the editor's letter keys
    return static_cast<engine::Key>(static_cast<int>(engine::Key::A) + (name[0] - 'A'));
  if (name == "Delete") return engine::Key::Delete;
  if (name == "Minus") return engine::Key::Minus;
  if (name == "Equals") return engine::Key::Equals;
  return engine::Key::None;
}

// "watch" falls through to None, which leaves the ad on screen for later steps to handle;
// SettleAds relies on that value to know it must not wait. Other words have been refused by
// CheckStep.
engine::AdScript ScriptNamed(const std::string& how) {
  using engine::AdScript;
  return how == "finish" ? AdScript::Finish
         : how == "skip" ? AdScript::Skip
         : how == "fail" ? AdScript::Fail
                         : AdScript::None;
}

bool IsState(const std::string& s) {
  return s == "loading" || s == "home" || s == "playing" || s == "won" || s == "lost";
}

// Shown in the error for a badly formed edit step. It must list the same verbs as the set in
// IsEditorStep.
constexpr const char* kEditorSteps =
    "open, new, place, select, move, rotate, scale, duplicate, delete, undo, redo, time, ink, world, grid, play, "
    "back, save";

// `edit place gem 0,1` and the like drive the level editor; `edit FILE OLD => NEW` changes a data file.
bool IsEditorStep(const JourneyStep& s) {
  static const std::set<std::string> verbs = {"open", "new",  "place", "select", "move", "rotate",
                                              "scale", "duplicate", "delete", "undo", "redo", "time",
                                              "ink", "world", "grid", "play", "back", "save"};
  // The arrow decides first: "edit time 60" drives the editor, but a line holding " => " is a
  // change to a data file even if that file is named like one of the verbs.
  return s.words.size() >= 2 && verbs.count(s.words[1]) && s.text.find(" => ") == std::string::npos;
}

// Checks the shape of an editor step while the script is parsed, which is why EditorStep can
// ignore the results of its own parse calls. The ranges for time and ink come from LevelDocument,
// so script and document agree on them.
void CheckEditorStep(const JourneyStep& s) {
  // Throws, so a branch that calls it ends there; reaching the end of the function means the step
  // is well formed.
  auto bad = [&](const std::string& why) { throw JourneyError{s.line, "edit " + s.words[1] + " " + why}; };
  const auto& w = s.words;
  const std::string& what = w[1];
  engine::Vec2 point;
  float number = 0;
  int whole = 0;
  if (what == "open" || what == "new") {
    if (w.size() != 3 || !ParseInt(w[2], whole) || whole < 0) bad("takes a catalogue place (0 or more)");
  } else if (what == "place") {
    if (w.size() != 4 || !ParsePoint(w[3], point)) bad("takes a kind of piece and world units X,Y");
  } else if (what == "select" || what == "move") {
    if (w.size() != 3 || !ParsePoint(w[2], point)) bad("takes world units X,Y");
  } else if (what == "rotate") {
    // The word count is tested first in each condition, because the later operands index into the
    // words and would read past the end of a short line.
    if (w.size() != 3 || !ParseFloat(w[2], number) || std::fabs(number) > 3600) bad("takes degrees (at most 3600 either way)");
  } else if (what == "scale") {
    if (w.size() != 3 || !ParseFloat(w[2], number) || !(number > 0) || number > 100) bad("takes a factor above 0 (at most 100)");
  } else if (what == "time") {
    if (w.size() != 3 || !ParseInt(w[2], whole) || whole < LevelDocument::kMinTime || whole > LevelDocument::kMaxTime)
      bad("takes whole seconds from " + std::to_string(LevelDocument::kMinTime) + " to " +
          std::to_string(LevelDocument::kMaxTime));
  } else if (what == "ink") {
    if (w.size() != 3 || !ParseInt(w[2], whole) || whole < 0 || whole > LevelDocument::kMaxInk)
      bad("takes rope nodes from 0 (the game's own) to " + std::to_string(LevelDocument::kMaxInk));
  } else if (what == "world") {
    // Just a lower bound, since a world's name may hold spaces; EditorStep takes the rest of the
    // line as the name and looks it up in the catalogue.
    if (w.size() < 3) bad("takes a world's name");
  } else if (what == "grid") {
    if (w.size() != 3 || (w[2] != "on" && w[2] != "off")) bad("takes on or off");
  } else if (what == "save") {
    if (w.size() > 3 || (w.size() == 3 && w[2] != "twice" && w[2] != "refused"))
      bad("takes nothing, twice or refused");
  } else if (w.size() != 2) {
    bad("takes nothing");
  }
}

// Checks one line's shape, so a typo fails before anything is played.
void CheckStep(const JourneyStep& s) {
  // Throws with the script line, so the checks below read as plain conditions and nothing needs to
  // be returned.
  auto bad = [&](const std::string& why) { throw JourneyError{s.line, why}; };
  const auto& w = s.words;
  const std::string& verb = w[0];
  float seconds = 0;
  engine::Vec2 point;
  if (verb == "click") {
    if (w.size() != 2) bad("click takes one object name");
  } else if (verb == "tap") {
    if (w.size() > 2 || (w.size() == 2 && !ParsePoint(w[1], point)))
      bad("tap takes nothing or screen pixels X,Y");
  } else if (verb == "wheel") {
    float notches = 0;
    if (w.size() < 2 || w.size() > 3 || !ParseFloat(w[1], notches) || notches == 0 ||
        std::fabs(notches) > 100)
      bad("wheel takes notches (a number, not 0, at most 100 either way) and an optional object name");
  } else if (verb == "stroke") {
    if (w.size() != 2) bad("stroke takes points \"x,y;x,y;…\" with no spaces");
    // The points are parsed here just to test them and parsed again when the step plays; this way
    // a bad point is reported with its line before the game has moved.
    try {
      ParseStroke(w[1]);
    } catch (const std::invalid_argument& e) {
      bad(std::string("stroke: ") + e.what());
    }
  } else if (verb == "loop") {
    float margin = 0;
    if (w.size() != 3 || !ParseFloat(w[1], margin) || margin < 0 || margin > 5 || (w[2] != "cw" && w[2] != "ccw"))
      bad("loop takes a margin in world units (0 to 5) and cw or ccw");
  } else if (verb == "net") {
    if (w.size() != 2 || (w[1] != "on" && w[1] != "off")) bad("net takes on or off");
  } else if (verb == "focus") {
    if (w.size() != 2 || (w[1] != "lost" && w[1] != "back")) bad("focus takes lost or back");
  } else if (verb == "pref") {
    int value = 0;
    if (w.size() != 3 || !ParseInt(w[2], value)) bad("pref takes a key and a whole number");
  } else if (verb == "watch") {
    // The editor form is tried before the data-file form, as both start with "edit"; Step keeps
    // the same order.
    if (w.size() != 1) bad("watch takes nothing");
  } else if (verb == "edit" && IsEditorStep(s)) {
    CheckEditorStep(s);
  } else if (verb == "edit") {
    if (w.size() < 3 || s.text.find(" => ") == std::string::npos)
      bad("edit takes a data file and OLD => NEW, or an editor step (" + std::string(kEditorSteps) + ")");
  } else if (verb == "write") {
    if (w.size() < 2) bad("write takes a data file and the text it is to hold");
  } else if (verb == "solve" || verb == "relaunch" || verb == "launch") {
    if (w.size() != 1) bad(verb + " takes nothing");
  } else if (verb == "wait") {
    if (w.size() == 2) {
      if (!ParseSeconds(w[1], seconds)) bad("wait takes seconds (0 to 86400), got '" + w[1] + "'");
    } else if (w.size() >= 3 && w[1] == "for") {
      // The index at which an optional time limit stands. In "wait for state home 10" that is word
      // 4, in "wait for StartButton 10" word 3. More words than target + 1 is an error, and
      // exactly target + 1 means the last one must be a valid number of seconds.
      size_t target = w[2] == "state" ? 4 : 3;
      if (w[2] == "reload" || w[2] == "proof") target = 3;
      if (w[2] == "state" && (w.size() < 4 || !IsState(w[3])))
        bad("wait for state takes loading, home, playing, won or lost");
      if (w.size() > target + 1) bad("wait for takes a name (or state S) and at most a time limit");
      if (w.size() == target + 1 && !ParseSeconds(w[target], seconds))
        bad("wait for: bad time limit '" + w[target] + "'");
    } else {
      bad("wait takes SECONDS, 'for NAME [SECONDS]' or 'for state S [SECONDS]'");
    }
  } else if (verb == "ad" || verb == "appopen") {
    if (w.size() != 2 || (w[1] != "finish" && w[1] != "skip" && w[1] != "fail" && w[1] != "watch"))
      bad(verb + " takes finish, skip, fail or watch");
  } else if (verb == "ads") {
    // The options are applied to a throwaway settings object, so the parser that later reads them
    // for real also decides here what is valid, and the ad networks are left untouched.
    engine::AdNetworkSettings check;
    try {
      if (w.size() != 2) throw std::invalid_argument("ads takes fill=F,latency=S with no spaces");
      check.ApplyOptions(w[1]);
    } catch (const std::invalid_argument& e) {
      bad(e.what());
    }
  } else if (verb == "remote") {
    // Stays npos when the word count is wrong, so one test covers a missing setting, a missing "="
    // and, with eq 0, an empty key. An empty value is allowed.
    const size_t eq = w.size() == 2 ? w[1].find('=') : std::string::npos;
    if (eq == std::string::npos || eq == 0) bad("remote takes KEY=VALUE with no spaces");
  } else if (verb == "key") {
    if (w.size() != 2 || KeyNamed(w[1]) == engine::Key::None)
      bad("key takes one of Escape, Back, Space, Return, Tab, Backspace, Delete, Minus, Equals or a letter A to Z");
  } else if (verb == "expect") {
    if (w.size() < 2) bad("expect what?");
    const std::string& what = w[1];
    if (what == "visible" || what == "hidden" || what == "covered" || what == "clear") {
      if (w.size() != 3) bad("expect " + what + " takes one object name");
    } else if (what == "text") {
      if (w.size() < 3) bad("expect text takes a name and the text");
    } else if (what == "unchanged") {
      if (w.size() != 4 || !ParseSeconds(w[3], seconds)) bad("expect unchanged takes a name and seconds");
    } else if (what == "pref") {
      if (w.size() != 4) bad("expect pref takes a key and a value");
    } else if (what == "state") {
      if (w.size() != 3 || !IsState(w[2])) bad("expect state takes loading, home, playing, won or lost");
    } else if (what == "apart") {
      if (w.size() != 4) bad("expect apart takes two object names");
    } else if (what == "layout") {
      if (w.size() != 2) bad("expect layout takes nothing");
    } else if (what == "notice") {
      if (w.size() < 3) bad("expect notice takes none or the text the line shows");
    } else if (what == "rope") {
      if (w.size() != 3 || (w[2] != "none" && w[2] != "drawing" && w[2] != "live"))
        bad("expect rope takes none, drawing or live");
    } else {
      bad("unknown expectation '" + what +
          "' (visible, hidden, covered, text, unchanged, pref, state, rope, layout, notice)");
    }
  } else if (verb == "resize") {
    int width = 0, height = 0;
    if (w.size() != 2 || !ParseSize(w[1], width, height))
      bad("resize takes a size WxH of 64 to " + std::to_string(kMaxShotSide) + " pixels a side");
  } else if (verb == "shot") {
    int width = 0, height = 0;
    if (w.size() < 2 || w.size() > 3) bad("shot takes FILE.png and an optional WxH");
    if (w.size() == 3 && !ParseSize(w[2], width, height))
      bad("shot: size WxH of 64 to " + std::to_string(kMaxShotSide) + " pixels a side, got '" + w[2] + "'");
  } else {
    bad("unknown step '" + verb + "'");
  }
}

// The text after the first `n` words of a line, as written.
std::string RestAfter(const std::string& text, int n) {
  // Each turn skips blanks and then one word, leaving pos just behind it. For "expect text Title
  // Level  4" and n = 3 the result is "Level  4" with both spaces kept, which joining the split
  // words would lose. A line with no text after those words gives "".
  size_t pos = 0;
  for (int i = 0; i < n; ++i) {
    pos = text.find_first_not_of(" \t", pos);
    pos = text.find_first_of(" \t", pos);
    if (pos == std::string::npos) return "";
  }
  return Trim(text.substr(pos));
}

// --- looking at the scene -----------------------------------------------------------------------

engine::GameObject* FindNamed(engine::World& world, const std::string& name) {
  // Remembers the first hidden match in case no shown one turns up, so callers can say why an
  // object is hidden instead of claiming it does not exist. The result is null when nothing has
  // that name.
  engine::GameObject* first = nullptr;
  std::vector<engine::GameObject*> stack;
  // Roots and children are pushed in reverse so that the stack pops them in scene order, giving a
  // depth-first walk from the top of the hierarchy down.
  for (auto it = world.roots().rbegin(); it != world.roots().rend(); ++it) stack.push_back(it->get());
  while (!stack.empty()) {
    engine::GameObject* o = stack.back();
    stack.pop_back();
    // An object about to be destroyed still hangs in the hierarchy for a while; matching it would
    // let a step act on something that is going away.
    if (o->name == name && !o->IsDestroying()) {
      if (o->activeInHierarchy()) return o;  // a shown object before a hidden one of the same name
      if (!first) first = o;
    }
    for (auto it = o->children().rbegin(); it != o->children().rend(); ++it) stack.push_back(it->get());
  }
  return first;
}

// Why `o` is not on screen, or "" when it is.
std::string Hidden(const engine::GameObject& o) {
  // The nearest cause is reported first: the object itself, then its parents from the inside out,
  // then transparency. Being outside the window or under something else does not count as hidden
  // here; Unclickable and CoverOf look at those.
  if (!o.activeSelf()) return "it is inactive";
  for (const engine::GameObject* p = o.parent(); p; p = p->parent())
    if (!p->activeSelf()) return p->name + " above it is inactive";
  if (engine::CanvasGroup::AlphaOf(o) <= 0) return "its canvas group is transparent";
  return "";
}

// An object counts as being under itself, so a hit on a button or on its label both count as
// reaching the button.
bool IsUnder(const engine::GameObject* o, const engine::GameObject* ancestor) {
  for (; o; o = o->parent())
    if (o == ancestor) return true;
  return false;
}

// Disabled controls are passed over, so an object whose one Selectable is switched off is reported
// as not being a button.
engine::Selectable* ControlOf(engine::GameObject& o) {
  for (auto& c : o.components())
    if (auto* s = dynamic_cast<engine::Selectable*>(c.get()); s && s->enabled()) return s;
  return nullptr;
}

std::string Describe(engine::Rect r) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "(%.0f,%.0f)-(%.0f,%.0f)", r.x, r.y, r.x + r.width, r.y + r.height);
  return buf;
}

// The topmost UI element at the centre of `o`'s rect, when it is not `o` or inside it; null when `o` is on top.
engine::GameObject* CoverOf(engine::World& world, engine::GameObject& o, engine::Vec2 centre) {
  auto hits = engine::EventSystem::RaycastAll(world, centre);
  if (hits.empty()) return nullptr;  // nothing takes the pointer there: not even o
  // The hits are ordered from the top down, so the first one is what a finger would touch.
  return IsUnder(hits.front().gameObject, &o) ? nullptr : hits.front().gameObject;
}

// Why a tap on `o` would not reach it, or "" when it would; `centre` gets where to tap.
std::string Unclickable(engine::World& world, engine::GameObject* o, const std::string& name, engine::Vec2& centre) {
  // The tests run from the plainest reason to the most indirect one, and later ones depend on
  // earlier ones: the object must exist before it is inspected, and its centre must be known
  // before the raycast. WaitFor repeats this each frame and prints the last reason when time runs
  // out.
  if (!o) return "no object is named '" + name + "'";
  if (std::string why = Hidden(*o); !why.empty()) return "it is not visible: " + why;
  engine::Selectable* control = ControlOf(*o);
  if (!control) return "it is not a button";
  if (!control->IsInteractable()) return "it is not interactable";
  auto* rect = o->GetComponent<engine::RectTransform>();
  if (!rect) return "it has no rect on screen";
  engine::Vec2 screen = engine::RenderSystem::Of(world).screenSize();
  engine::Rect r = rect->screenRect(screen);
  centre = r.center();
  // A raycast outside the window could still find UI that no finger can touch, so the centre is
  // checked against the screen first.
  if (!engine::Rect{0, 0, screen.x, screen.y}.Contains(centre))
    return "it lies outside the " + std::to_string(static_cast<int>(screen.x)) + "x" +
           std::to_string(static_cast<int>(screen.y)) + " window, at " + Describe(r);
  auto hits = engine::EventSystem::RaycastAll(world, centre);
  if (hits.empty()) return "it does not take the pointer (no hit target)";
  // Accepts a hit on a child, since a label or icon usually lies over the button it belongs to.
  if (!IsUnder(hits.front().gameObject, o)) return "it is covered by " + hits.front().gameObject->name;
  return "";
}

std::string TextOf(engine::GameObject* o, const std::string& name) {
  if (!o) throw Failure{"no object is named '" + name + "'"};
  auto* t = o->GetComponent<engine::Text>();
  // The name in a script is often that of the button, while its label sits on a child, so the
  // children are searched when the object has no Text of its own.
  if (!t) t = o->GetComponentInChildren<engine::Text>(true);
  if (!t) throw Failure{name + " shows no text"};
  return t->text;
}

// "Level 4" as written in the script, against the label's text with its rich tags left out.
std::string PlainText(const std::string& rich) {
  std::string out;
  bool tag = false;
  // "<b>Level</b> 4" becomes "Level 4". The scan knows no tag names: whatever stands between angle
  // brackets is dropped.
  for (char c : rich) {
    if (c == '<') tag = true;
    else if (c == '>') tag = false;
    else if (!tag) out += c;
  }
  return out;
}

// --- the solver, in a process of its own ------------------------------------------------------------

// `lasso validate-levels --level N --json` in a fresh process: the solver plays its tries on scenes of
// its own, which must not share this process's scene, on the data this journey plays on. The journey
// waits for its verdict: the search is bounded by its number of tries, so the wall-clock limit, which
// a busy machine can reach, is set to the longest the validator takes.
nlohmann::json RunSolver(int level, uint32_t seed, const std::filesystem::path& gameData) {
  const std::string levelText = std::to_string(level);
  // One job and the journey's own seed keep the search repeatable, and gameData points the child
  // at the same levels this journey plays, including an edited copy.
  ChildProgram solver({"validate-levels", "--level", levelText, "--json", "--jobs", "1", "--seed",
                       std::to_string(seed), "--time-limit", "86400"},
                      {}, gameData);
  solver.Wait();
  try {
    // The parse and both lookups share one catch, so output that is not JSON, a missing "levels"
    // and an empty list all end as the same Failure with the child's exit status.
    nlohmann::json report = nlohmann::json::parse(solver.out());
    return report.at("levels").at(0);
  } catch (const nlohmann::json::exception&) {
    throw Failure{"the solver gave no report for catalogue entry " + levelText + " (exit " +
                  std::to_string(solver.exitStatus()) + ")"};
  }
}

}  // namespace

// Hears how the attempt stands and whether a watched button was clicked.
class Journey::Watch : public engine::Component {
 public:
  // won has a meaning just while decided is true; OnAttempt clears decided alone, and State reads
  // the two in that order.
  bool decided = false, won = false;
  int* clicks = nullptr;  // the journey's count, which outlives this World (a click may end it)
  void OnEnd(bool isWin, float) {
    // The first result of an attempt stands until OnAttempt opens the next one, so a second end
    // event cannot turn a win into a loss.
    if (decided) return;
    decided = true, won = isWin;
  }
  void OnAttempt() { decided = false; }
  void OnClicked() { ++*clicks; }
};

namespace {

std::string StepsRefused(int64_t steps) {
  return "runs " + std::to_string(steps) + " steps, repeats counted out; a journey runs at most " +
         std::to_string(kMaxStepsRun);
}

}  // namespace

// Builds the step tree in one pass with a stack of open repeats, and counts the steps the script
// would run without running them. A repeat joins its parent at its "end", when its body is
// complete and its cost known.
std::vector<JourneyStep> ParseJourney(const std::string& script) {
  std::vector<JourneyStep> top;
  std::vector<JourneyStep> open;  // repeats not yet closed, innermost last
  // Steps run by the top level and by the body of each open repeat (once through), repeats counted out.
  int64_t topSteps = 0;
  // Runs parallel to open: both are pushed and popped together, and add charges a step to the last
  // entry. Two steps inside "repeat 3" leave 2 here, and the matching end charges 3 × 2 = 6 to the
  // level outside.
  std::vector<int64_t> openSteps;
  int number = 0;
  auto add = [&](JourneyStep s, int64_t steps) {
    (open.empty() ? top : open.back().body).push_back(std::move(s));
    int64_t& total = open.empty() ? topSteps : openSteps.back();
    total += steps;
    if (total > kMaxStepsRun) throw JourneyError{number, StepsRefused(total)};
  };
  std::istringstream in(script);
  for (std::string raw; std::getline(in, raw);) {
    ++number;
    std::string text = Trim(raw);
    // Blank lines and comments are skipped after number has been raised, so errors still name the
    // line as an editor shows it.
    if (text.empty() || text[0] == '#') continue;
    JourneyStep s{number, text, Words(text), {}, 1};
    if (s.words[0] == "repeat") {
      if (s.words.size() != 2 || !ParseInt(s.words[1], s.times) || s.times < 0 || s.times > 100000)
        throw JourneyError{number, "repeat takes a count (0 to 100000)"};
      // Checked before the push, so a sixteenth open repeat is accepted and a seventeenth refused.
      // This bounds the recursion in Run and in the destruction of the tree.
      if (open.size() == kMaxNesting)
        throw JourneyError{number, "repeats nest at most " + std::to_string(kMaxNesting) + " deep"};
      open.push_back(std::move(s));
      openSteps.push_back(0);
      continue;
    }
    if (s.words[0] == "end") {
      if (s.words.size() != 1) throw JourneyError{number, "end takes nothing"};
      if (open.empty()) throw JourneyError{number, "end without repeat"};
      // Taken out before the pop, so that add then sees the enclosing repeat, or the top level, as
      // the place to put it.
      JourneyStep done = std::move(open.back());
      int64_t steps = done.times * openSteps.back();  // at most 100000 × 1000000: no overflow
      if (steps > kMaxStepsRun) throw JourneyError{done.line, StepsRefused(steps)};
      open.pop_back();
      openSteps.pop_back();
      add(std::move(done), steps);
      continue;
    }
    // Steps inside "repeat 0" are checked as well, although they will not run.
    CheckStep(s);
    add(std::move(s), 1);
  }
  // The innermost open repeat is named, being the last one that still waits for its end.
  if (!open.empty()) throw JourneyError{open.back().line, "repeat without end"};
  return top;
}

Journey::Journey(JourneyOptions options, engine::KeyValueStore& store)
    : _options(std::move(options)), _store(store) {
  Launch();
}

Journey::~Journey() {
  // The input was made over the session's World, so it goes first. The remote service goes before
  // its folder, which it reads from and caches into. The removals use error codes because a
  // destructor must not throw.
  _input.reset();
  _session.reset();
  if (!_remoteFolder.empty()) {
    TamberRemoteConfig::UseService(nullptr);
    std::error_code ignored;
    std::filesystem::remove_all(_remoteFolder, ignored);
  }
  std::error_code ec;
  if (!_dataCopy.empty()) std::filesystem::remove_all(_dataCopy, ec);
}

void Journey::Launch(bool asPlayer) {
  // The old session is released before the new one is built. Assigning the new one directly would
  // construct it while the old World still lived, and both would meet in the game's static
  // instances such as MsgBus::_ and LevelLoader::_.
  _input.reset();
  _session.reset();
  // A copy, so that the settings of a player's launch do not stick: a later relaunch starts again
  // from the journey's own options.
  SessionOptions session = _options.session;
  if (asPlayer) {
    session.startScene = "Loading";
    session.appStart = true;
    session.keepLog = engine::Log::Enabled();
  }
  _session = std::make_unique<GameSession>(session);
  // The steps rely on these three instances. A player's launch is let off because it begins on the
  // loading screen, before the game scene that brings them.
  if (!asPlayer && (!MsgBus::_ || !UIController::_ || !LevelLoader::_))
    throw std::runtime_error("the GamePlay scene lacks its bus, UI controller or level loader");
  BindSession();
}

// Ties the journey to the current session: a new Watch, new input and a centred pointer. It must
// run after every change of session, since _watch is a raw pointer into the World and dangles once
// that World is gone.
void Journey::BindSession() {
  _input.reset();
  AdNetworks::SetScripted(true);  // in the window too: the script answers the ads
  engine::World& world = _session->world();
  engine::GameObject* holder = world.CreateGameObject("JourneyWatch");
  world.DontDestroyOnLoad(holder);  // it hears the game scene that the loading screen brings in
  _watch = holder->AddComponent<Watch>();
  _watch->clicks = &_clicks;
  _watchAttached = false;
  AttachWatch();
  _input = _options.session.display == Display::Window ? WindowJourneyInput(world) : ScriptedJourneyInput(world);
  // The pointer rests mid-screen until a step moves it: (270, 480) on a 540x960 screen.
  _pointer = engine::RenderSystem::Of(world).screenSize() * 0.5f;
}

void Journey::AttachWatch() {
  // A scene loaded again (a watched file changed) has a bus of its own.
  if (!MsgBus::_ || _session->world().sceneName() != "GamePlay") return;
  // Called after every frame, so it has to be cheap and must not subscribe twice to the same bus.
  // _watchedBus tells a bus already heard from a new one that a reload or the loading screen
  // brought in.
  if (_watchAttached && _watchedBus && _watchedBus.get() == MsgBus::_.get()) return;
  _watchedBus = MsgBus::_;
  MsgBus::_->OnGameEnd.Subscribe(_watch, &Watch::OnEnd);
  // Start, replay and the way home all open a new attempt, so that State does not go on reporting
  // the previous result.
  MsgBus::_->OnGameStart.Subscribe(_watch, &Watch::OnAttempt);
  MsgBus::_->OnGameReplay.Subscribe(_watch, &Watch::OnAttempt);
  MsgBus::_->OnBackToHome.Subscribe(_watch, &Watch::OnAttempt);
  _watchAttached = true;
}

// Repeats recurse, and a Failure is caught at the depth where its step ran. It is therefore
// printed once, and the outer levels just pass false on. Other exceptions, such as a StartupError
// or ProgressLost from the session, are not test results and leave Run.
bool Journey::Run(const std::vector<JourneyStep>& steps, std::ostream& err) {
  for (const JourneyStep& s : steps) {
    try {
      if (s.words[0] == "repeat") {
        for (int i = 0; i < s.times; ++i)
          if (!Run(s.body, err)) return false;
        continue;
      }
      Step(s);
    } catch (const Failure& f) {
      err << _options.name << ":" << s.line << ": " << s.text << ": " << f.seen << "\n";
      return false;
    }
  }
  return true;
}

void Journey::Frame() {
  // Input comes before the frame that is to read it, and here the finger is up. Steps that hold a
  // finger, key or wheel therefore run world.Frame() themselves, count it in _frames, and end with
  // Frame(), which also brings the session's failure checks.
  _input->Feed({false, _pointer});
  _session->Frame();
  ++_frames;
  if (_driver && _driver->AfterFrame()) BindSession();  // a button played the level or came back
  AttachWatch();
}

void Journey::Frames(int count) {
  for (int i = 0; i < count; ++i) Frame();
}

void Journey::Step(const JourneyStep& s) {
  const auto& w = s.words;
  // Valid until the session is replaced: after Launch this reference points to a World that is
  // gone, so the relaunch branch must not touch it again.
  engine::World& world = _session->world();
  const std::string& verb = w[0];
  float seconds = 0;
  if (verb == "click") {
    Click(w[1]);
  } else if (verb == "tap") {
    Tap(w);
  } else if (verb == "wheel") {
    Wheel(w);
  } else if (verb == "stroke") {
    Stroke(ParseStroke(w[1]));
  } else if (verb == "solve") {
    Solve();
  } else if (verb == "loop") {
    CarefulLoop(w);
  } else if (verb == "wait" && w.size() == 2) {
    ParseSeconds(w[1], seconds);
    // The small subtraction absorbs float error: 0.5 s divided by 1/60 may come out slightly above
    // 30, and ceil would make that 31 frames. A real fraction still rounds up, so 0.51 s is 30.6
    // and takes 31 frames. "wait 0" runs none.
    Frames(static_cast<int>(std::ceil(seconds / kFrameTime - 1e-3f)));
  } else if (verb == "wait") {
    WaitFor(w);
  } else if (verb == "key") {
    // The key is down for exactly this frame. Frame() feeds no key, so the game sees a press
    // followed by a release.
    _input->Feed({false, _pointer, KeyNamed(w[1])});
    world.Frame();
    ++_frames;
    Frame();  // and up again
    SettleAds();  // a back key that closed an ad: its result reaches the game before the next step
  } else if (verb == "relaunch" || verb == "launch") {
    Launch(verb == "launch");
  } else if (verb == "pref") {
    int value = 0;
    ParseInt(w[2], value);
    // Goes through Prefs as the game's own writes do, and is saved at once so that a following
    // relaunch finds it.
    engine::Prefs::SetInt(w[1], value);
    engine::Prefs::Save();
  } else if (verb == "watch") {
    WatchDataCopy();
  } else if (verb == "edit" && IsEditorStep(s)) {
    EditorStep(s);
  } else if (verb == "edit" || verb == "write") {
    EditData(s);
  } else if (verb == "net") {
    engine::Reachability::Force(w[1] == "on");
  } else if (verb == "focus") {
    _input->Focus(w[1] == "back");
    Frame();  // the game hears it
  } else if (verb == "appopen") {
    AdNetworks::LocalAdmob().Script(ScriptNamed(w[1]));
  } else if (verb == "ad") {
    AdNetworks::LocalMax().Script(ScriptNamed(w[1]));
    // The player waits for a video to be ready (one loads a few seconds after the start), unless
    // the network has none to give.
    using Vantor::Scripts::Business::Context::AdsClient::MaxAdsClient;
    if (AdNetworks::LocalMax().settings().fill > 0 && MaxAdsClient::Exists())
      for (float waited = 0; !MaxAdsClient::Instance()->IsRewardedVideoReady(); waited += kFrameTime) {
        if (waited > kDefaultWaitFor) throw Failure{"no video became ready in 30 s"};
        Frame();
      }
  } else if (verb == "ads") {
    AdNetworks::SetOptions(w[1]);
  } else if (verb == "remote") {
    ServeRemote(w[1]);
  } else if (verb == "shot") {
    Shot(w);
  } else if (verb == "resize") {
    Resize(w[1]);
  } else if (verb == "expect") {
    const std::string& what = w[1];
    if (what == "visible" || what == "hidden") {
      engine::GameObject* o = FindNamed(world, w[2]);
      if (!o) throw Failure{"no object is named '" + w[2] + "'"};
      std::string hidden = Hidden(*o);
      if (what == "visible" && !hidden.empty()) throw Failure{"hidden: " + hidden};
      if (what == "hidden" && hidden.empty()) throw Failure{"it is visible"};
    } else if (what == "covered") {
      engine::GameObject* o = FindNamed(world, w[2]);
      if (!o) throw Failure{"no object is named '" + w[2] + "'"};
      if (std::string hidden = Hidden(*o); !hidden.empty()) throw Failure{"hidden: " + hidden};
      auto* rect = o->GetComponent<engine::RectTransform>();
      if (!rect) throw Failure{"it has no rect on screen"};
      if (!CoverOf(world, *o, rect->screenRect().center())) throw Failure{"nothing covers it: a tap reaches it"};
    } else if (what == "clear") {
      ExpectClear(w[2]);
    } else if (what == "apart") {
      ExpectApart(w[2], w[3]);
    } else if (what == "text") {
      // Three words are skipped, "expect", "text" and the name, and the rest is compared as
      // written, inner spaces included.
      std::string want = RestAfter(s.text, 3);
      std::string seen = Trim(PlainText(TextOf(FindNamed(world, w[2]), w[2])));  // as the script's line is
      if (seen != want) throw Failure{"the text is '" + seen + "'"};
    } else if (what == "unchanged") {
      std::string before = TextOf(FindNamed(world, w[2]), w[2]);
      ParseSeconds(w[3], seconds);
      for (float t = 0; t < seconds; t += kFrameTime) {
        Frame();
        // Looked up again each frame, because the object may be destroyed or replaced while
        // waiting; if it vanishes, TextOf reports that as the failure.
        std::string now = TextOf(FindNamed(world, w[2]), w[2]);
        if (now != before) throw Failure{"'" + before + "' became '" + now + "' after " + std::to_string(t) + " s"};
      }
    } else if (what == "pref") {
      // Reads the store itself rather than Prefs, and compares values as text, so "1" and "01"
      // differ. A key that was not written fails, even if the game would fall back to a default
      // for it.
      for (const engine::PrefEntry& e : _store.Entries()) {
        if (e.key != w[2]) continue;
        if (e.value != w[3]) throw Failure{"stored " + e.key + " is " + e.value};
        return;
      }
      throw Failure{w[2] + " is not stored"};
    } else if (what == "state") {
      if (State() != w[2]) throw Failure{"the game is " + State()};
    } else if (what == "layout") {
      ExpectLayout();
    } else if (what == "notice") {
      const std::string want = RestAfter(s.text, 2);
      const std::string seen = HotReload::Of(world).notice();
      // "none" asks for no notice at all; any other text needs just to occur somewhere in the line
      // shown.
      if (want == "none" ? !seen.empty() : seen.find(want) == std::string::npos)
        throw Failure{seen.empty() ? "no line is shown" : "the line reads '" + seen + "'"};
    } else if (what == "rope") {
      std::string rope = Rope();
      // A prefix test, since Rope() adds counts: "drawing" matches "drawing (12 nodes)". A "left
      // over" rope matches none of the three words a script may use, so it fails whichever was
      // expected.
      if (rope.rfind(w[2], 0) != 0) throw Failure{"the rope is " + rope};
    }
  }
}

std::string Journey::State() const {
  // The order settles overlaps. The loading scene has no game to ask, and an open start panel
  // means home even if the last attempt's result is still on record; after that a decided attempt
  // comes before "playing".
  if (_session->world().sceneName() == "Loading") return "loading";
  if (UIController::_ && UIController::_->StartPanel && UIController::_->StartPanel->activeInHierarchy())
    return "home";
  if (_watch->decided) return _watch->won ? "won" : "lost";
  return "playing";
}

std::string Journey::Rope() const {
  if (!DragRope::_) return "none";
  const DragRope& rope = *DragRope::_;
  int nodes = 0;
  // Nodes already being destroyed are left out of the count, as they stay under the line until
  // their destruction is carried out.
  if (rope.currentLine)
    for (auto& child : rope.currentLine->children()) nodes += !child->IsDestroying();
  if (rope.isDraw && !rope.listTransform.empty()) return "drawing (" + std::to_string(nodes) + " nodes)";
  // Both the visible nodes and the chain list must be empty. If either remains and the rope is
  // neither being drawn nor has its collider on, it falls through to "left over", which tells a
  // test that clean-up was incomplete.
  if (nodes == 0 && rope.listTransform.empty()) return "none";
  if (!rope.isDraw && rope.edgeCollider && rope.edgeCollider->enabled()) return "live";
  return "left over (" + std::to_string(nodes) + " nodes, " + std::to_string(rope.listTransform.size()) +
         " chain entries)";
}

// Taps the control's centre and then proves that the tap arrived. Watch counts the button's
// clicked event, and a count that has not risen after the release fails the step. A control that
// is not a Button, such as another Selectable, gets the same tap without that proof.
void Journey::Click(const std::string& name) {
  engine::World& world = _session->world();
  engine::GameObject* o = FindNamed(world, name);
  engine::Vec2 centre;
  // Checked once, before the finger goes down; a script that has to wait for the control uses
  // "wait for NAME" first.
  if (std::string why = Unclickable(world, o, name, centre); !why.empty()) throw Failure{why};
  auto* button = o->GetComponent<engine::Button>();
  if (button) button->clicked.Subscribe(_watch, &Watch::OnClicked);
  const int before = _clicks;
  for (int i = 0; i < kTapFrames; ++i) {
    _input->Feed({true, centre});
    world.Frame();
    ++_frames;
  }
  // Frame() feeds _pointer with the finger up, so this makes the release happen on the button
  // instead of wherever the pointer rested before.
  _pointer = centre;
  engine::Ref<engine::GameObject> clicked = o;  // a button may take itself away (an ad's close)
  Frame();  // the finger lifts: the click
  engine::GameObject* after = clicked.get();
  engine::Button* still = !after || after->IsDestroying() ? nullptr : after->GetComponent<engine::Button>();
  // Without this, each further click on the same button would add another subscription and one tap
  // would be counted several times.
  if (still) still->clicked.Unsubscribe(_watch, &Watch::OnClicked);
  if (button && _clicks == before) throw Failure{"the tap did not click it (it let go while held)"};
  SettleAds();
}

// Unlike Click, this does not ask what lies under the finger, so it can tap empty space or the
// playing field. The point must still be inside the window.
void Journey::Tap(const std::vector<std::string>& w) {
  engine::World& world = _session->world();
  const engine::Vec2 screen = engine::RenderSystem::Of(world).screenSize();
  engine::Vec2 at = screen * 0.5f;
  if (w.size() == 2) ParsePoint(w[1], at);
  if (!engine::Rect{0, 0, screen.x, screen.y}.Contains(at))
    throw Failure{"it lies outside the " + std::to_string(static_cast<int>(screen.x)) + "x" +
                  std::to_string(static_cast<int>(screen.y)) + " window"};
  for (int i = 0; i < kTapFrames; ++i) {
    _input->Feed({true, at});
    world.Frame();
    ++_frames;
  }
  _pointer = at;
  Frame();  // the finger lifts
  SettleAds();
}

void Journey::Wheel(const std::vector<std::string>& w) {
  engine::World& world = _session->world();
  float notches = 0;
  ParseFloat(w[1], notches);
  if (w.size() == 3) {
    engine::GameObject* o = FindNamed(world, w[2]);
    if (!o) throw Failure{"no object is named '" + w[2] + "'"};
    if (std::string hidden = Hidden(*o); !hidden.empty()) throw Failure{"it is not visible: " + hidden};
    auto* rect = o->GetComponent<engine::RectTransform>();
    if (!rect) throw Failure{"it has no rect on screen"};
    const engine::Vec2 screen = engine::RenderSystem::Of(world).screenSize();
    const engine::Rect r = rect->screenRect(screen);
    if (!engine::Rect{0, 0, screen.x, screen.y}.Contains(r.center()))
      throw Failure{"its centre lies outside the window, at " + Describe(r)};
    // Stays in _pointer afterwards, so later wheel steps without a name turn over the same object.
    _pointer = r.center();
  }
  FrameInput turn{false, _pointer};
  turn.wheel = {0, notches};
  // The notches are fed for this one frame. Frame() cannot stand in here, because its own input
  // has no wheel movement and would replace this one.
  _input->Feed(turn);
  world.Frame();
  ++_frames;
}

// A tap that put a scripted ad on screen (or closed one) plays on until the ad is over and the
// client has handed its result to the game; an ad left for the script to watch stays up.
void Journey::SettleAds() {
  engine::LocalMaxNetwork& network = AdNetworks::LocalMax();
  using Vantor::Scripts::Business::Context::AdsClient::MaxAdsClient;
  // An overlay on screen is waited for unless its script is None. With no overlay, the ad still
  // counts as pending while the network is showing it or the client has routines queued that have
  // yet to tell the game the result.
  auto pending = [&] {
    engine::AdOverlay* overlay = network.overlay();
    if (overlay) return overlay->script() != engine::AdScript::None;
    return network.showing() || (MaxAdsClient::Exists() && MaxAdsClient::Instance()->queuedRoutines() > 0);
  };
  if (!pending()) return;
  for (float waited = 0; pending(); waited += kFrameTime) {
    if (waited > kDefaultWaitFor) throw Failure{"the ad it showed did not end within 30 s"};
    Frame();
  }
  Frames(2);  // the delivery waits a frame before it calls the game back
}

// The operators change a setting: the shipped remote values with this one changed are served from a
// folder of the journey's own, through the game's real remote-configuration service, and fetched
// and activated before the next step.
void Journey::ServeRemote(const std::string& setting) {
  const size_t eq = setting.find('=');
  // Settings add up over the journey: a second remote step keeps the first one's value, and
  // setting the same key again replaces it. The split is at the first "=", so a value may contain
  // more of them.
  _remoteValues[setting.substr(0, eq)] = setting.substr(eq + 1);
  nlohmann::json values;
  try {
    std::ifstream shipped(_session->world().assets().Resolve("remote_config.json"));
    values = nlohmann::json::parse(shipped);
  } catch (const std::exception& e) {
    throw Failure{std::string("the shipped remote configuration cannot be read: ") + e.what()};
  }
  for (auto& [key, value] : _remoteValues) values[key] = value;
  if (_remoteFolder.empty()) {
    // The process id keeps journeys that run at the same time out of each other's folder. The
    // folder is made once and removed by the destructor.
    _remoteFolder = std::filesystem::temp_directory_path() / ("lasso-journey-remote-" + std::to_string(getpid()));
    std::filesystem::create_directories(_remoteFolder);
  }
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // fetch below reads it.
  std::ofstream(_remoteFolder / "remote_config.json") << values.dump();
  engine::RemoteConfigSettings settings;
  settings.url = "file:remote_config.json";
  settings.dataFolder = _remoteFolder;
  settings.cacheFile = _remoteFolder / "cache.json";
  TamberRemoteConfig::UseService(std::make_shared<engine::CurlRemoteConfigService>(settings));
  TamberRemoteConfig::FetchDataNow();
  // The fetch runs on worker threads; without this wait the check below could still see the old
  // values.
  TamberRemoteConfig::WaitForWorkers();
  for (auto& [key, value] : _remoteValues)
    if (TamberRemoteConfig::GetStringConfig(key, "") != value)
      throw Failure{"the remote configuration did not take " + key + "=" + value};
}

void Journey::Stroke(const std::vector<engine::Vec2>& points) {
  engine::Camera* camera = engine::Camera::main();
  if (!camera) throw Failure{"the scene has no camera to aim a stroke with"};
  for (engine::Vec2 p : points) {
    // Kept in _pointer, so the release in Frames(2) happens at the stroke's last point. Each point
    // takes one frame with the finger down.
    _pointer = camera->WorldToScreenPoint(p);
    _input->Feed({true, _pointer});
    _session->world().Frame();
    ++_frames;
  }
  Frames(2);  // the release, then the rope is built
}

void Journey::Solve() {
  if (State() != "playing") throw Failure{"there is no attempt to solve: the game is " + State()};
  LevelLoader& loader = *LevelLoader::_;
  if (!loader.data || loader.data->Count() == 0) throw Failure{"the scene has no level catalogue"};
  const int entry = LevelLoader::LevelIndex(engine::Prefs::GetInt("Level", 0), loader.data->Count());
  // No frame runs while the child searches, so the level's clock stands still and the stroke
  // starts from the same moment as the request. The entry comes from the stored level number,
  // mapped onto the catalogue by LevelLoader.
  nlohmann::json verdict = RunSolver(entry, _options.session.seed, _session->world().assets().dataDir());
  if (!verdict.value("solved", false))
    throw Failure{"the solver found no winning stroke for catalogue entry " + std::to_string(entry) + " (" +
                  verdict.value("error", std::string("unsolved")) + ")"};
  Stroke(ParseStroke(verdict.at("stroke").get<std::string>()));
}

void Journey::CarefulLoop(const std::vector<std::string>& w) {
  if (State() != "playing") throw Failure{"there is no attempt to draw a loop in: the game is " + State()};
  float margin = 0;
  ParseFloat(w[1], margin);
  // The lasso:: qualifier is needed, since inside this member the plain name would mean the member
  // itself and not the free function that computes the points.
  std::vector<engine::Vec2> loop = lasso::CarefulLoop(margin, w[2] == "cw");
  if (loop.size() < 3) throw Failure{"there is no room for a loop " + w[1] + " clear of the gems"};
  Stroke(loop);
}

void Journey::CopyDataFolder() {
  // A writable array, because mkdtemp replaces the six X's in place with the name it chose.
  char pattern[] = "/tmp/lasso-journey-data-XXXXXX";
  if (!mkdtemp(pattern)) throw Failure{"cannot make a folder under /tmp for the copy"};
  _dataCopy = pattern;
  std::filesystem::copy(_options.session.gameData, _dataCopy, std::filesystem::copy_options::recursive);
  // Later sessions read the copy, but the World already running keeps the folder it was built
  // with. That is why WatchDataCopy launches again and the editor receives the new path.
  _options.session.gameData = _dataCopy;
}

void Journey::WatchDataCopy() {
  // Refused after an editor step too, since "edit open" and "edit new" make the same copy.
  if (!_dataCopy.empty()) throw Failure{"the journey plays on a copy of the data folder already"};
  CopyDataFolder();
  _options.session.watch = true;
  Launch();
}

// Carries out one editor verb. open, new and back change the session and return early; the others
// need an open level that is not being played, change the document, and then share the refresh and
// frame at the end.
void Journey::EditorStep(const JourneyStep& s) {
  const auto& w = s.words;
  const std::string& what = w[1];
  if (what == "open" || what == "new") {
    // What the editor saves goes into a copy: the game's own data stays as it is.
    if (_dataCopy.empty()) CopyDataFolder();
    int place = 0;
    ParseInt(w[2], place);
    try {
      if (!_editor) _editor = std::make_unique<LevelEditor>(_dataCopy);
      if (what == "open") _editor->Open(place);
      else _editor->New(place);
    } catch (const std::runtime_error& e) {
      throw Failure{e.what()};
    }
    if (!_driver) _driver = std::make_unique<EditorDriver>(_options.session, *_editor, _session);
    _driver->Edit();
    // The driver works on _session itself and may have replaced it, so input and Watch must be
    // tied to the new World before the next frame.
    BindSession();
    Frame();
    return;
  }
  if (!_editor) throw Failure{"there is no level in the editor: 'edit new AT' or 'edit open N' first"};
  if (what == "back") {
    if (!_driver->playing()) throw Failure{"the editor is not playing the level"};
    _driver->Edit();
    BindSession();
    Frame();
    return;
  }
  if (_driver->playing()) throw Failure{"the level is being played: 'edit back' first"};
  LevelDocument& doc = _editor->document();
  engine::Vec2 point;
  float number = 0;
  int whole = 0;
  // Refusals by the document and errors while saving or playing become a Failure at this step, and
  // the journey reports them like any failed expectation.
  try {
    if (what == "place") {
      ParsePoint(w[3], point);
      doc.Place(w[2], point);
    } else if (what == "select") {
      ParsePoint(w[2], point);
      if (!doc.SelectAt(point)) throw Failure{"there is no piece at " + w[2]};
    } else if (what == "move") {
      ParsePoint(w[2], point);
      doc.Move(point);
    } else if (what == "rotate") {
      ParseFloat(w[2], number);
      doc.Rotate(number);
    } else if (what == "scale") {
      ParseFloat(w[2], number);
      doc.Scale(number);
    } else if (what == "duplicate") {
      doc.Duplicate();
    } else if (what == "delete") {
      doc.Delete();
    } else if (what == "undo") {
      if (!doc.Undo()) throw Failure{"there is nothing to undo"};
    } else if (what == "redo") {
      if (!doc.Redo()) throw Failure{"there is nothing to redo"};
    } else if (what == "time") {
      ParseInt(w[2], whole);
      doc.SetTime(whole);
    } else if (what == "ink") {
      ParseInt(w[2], whole);
      doc.SetInk(whole);
    } else if (what == "world") {
      const std::string name = RestAfter(s.text, 2);
      const auto& worlds = _editor->worlds();
      if (std::find(worlds.begin(), worlds.end(), name) == worlds.end())
        throw Failure{"the catalogue has no world '" + name + "'"};
      doc.SetWorld(name);
    } else if (what == "grid") {
      doc.snap = w[2] == "on";
    } else if (what == "save") {
      const bool refused = w.size() == 3 && w[2] == "refused";
      // The script says which outcome it expects, and a mismatch either way fails: "edit save
      // refused" fails when the save succeeds, a plain save when it does not. The editor's status
      // line gives the reason in both cases.
      const bool saved = _driver->Save(w.size() == 3 && w[2] == "twice");
      if (saved && refused) throw Failure{"it was saved: " + _editor->status};
      if (!saved && !refused) throw Failure{_editor->status};
    } else if (what == "play") {
      _driver->Play();
      BindSession();
    }
  } catch (const EditRefused& e) {
    throw Failure{e.what()};
  } catch (const std::runtime_error& e) {
    throw Failure{e.what()};
  }
  // The World is fetched anew because "play" may just have replaced the session; when it has no
  // EditorView there is nothing to refresh.
  if (EditorView* view = _session->world().FindObjectOfType<EditorView>()) view->Refresh();
  Frame();
}

void Journey::EditData(const JourneyStep& s) {
  if (_dataCopy.empty()) throw Failure{"edit and write change the watched copy: 'watch' first"};
  // Data-relative, inside the copy: the same rule as every data path of the game.
  std::filesystem::path file;
  try {
    file = _session->world().assets().Resolve(s.words[1]);
  } catch (const engine::DataError& e) {
    throw Failure{e.what()};
  }
  std::string text;
  if (s.words[0] == "write") {
    text = RestAfter(s.text, 2);
  } else {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw Failure{"there is no file " + s.words[1] + " to edit"};
    text.assign(std::istreambuf_iterator<char>(in), {});
    const std::string change = RestAfter(s.text, 2);
    // For "edit FILE 60 => 30" the change reads "60 => 30": the arrow is found at 2, so from is
    // "60", and to starts at 2 + 4 = 6 and is "30". The first occurrence in the file is replaced
    // and later ones stay.
    const size_t arrow = change.find(" => ");
    const std::string from = change.substr(0, arrow), to = change.substr(arrow + 4);
    const size_t at = text.find(from);
    if (at == std::string::npos) throw Failure{s.words[1] + " has no '" + from + "' in it"};
    text.replace(at, from.size(), to);
  }
  // Noted before the write, so that "wait for reload" asks for a reload newer than this edit and
  // cannot miss one.
  _reloadsBefore = HotReload::Of(_session->world()).reloads();
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
  // Closed before the test, because a full disk may show up just when the buffer is flushed.
  // Closing is also what the watcher waits for.
  out.close();
  if (!out) throw Failure{"cannot write " + file.string()};
}

void Journey::WaitFor(const std::vector<std::string>& w) {
  if (w[2] == "proof") {
    // The solver's child runs on the wall clock, the journey's frames on game time: its verdict is
    // waited for, then heard in a frame as the editor's screen hears it.
    if (!_driver || !_driver->proving()) throw Failure{"the editor is proving nothing"};
    _driver->FinishProof();
    Frame();
    return;
  }
  if (w[2] == "reload") {
    // The watcher hears a file once it is closed; the game reads it again at its next frame.
    float limit = kDefaultWaitFor;
    if (w.size() == 4) ParseSeconds(w[3], limit);
    // Compares with the count noted by the last edit, so a reload that has already happened since
    // then ends the wait at once.
    for (float waited = 0; HotReload::Of(_session->world()).reloads() <= _reloadsBefore;
         waited += kFrameTime) {
      if (waited >= limit) throw Failure{"no reload came after the last edit"};
      Frame();
    }
    Frame();  // a scene read again is switched in at the end of the frame that read it
    return;
  }
  const bool state = w[2] == "state";
  const std::string& target = state ? w[3] : w[2];
  float limit = kDefaultWaitFor;
  // The limit is the last word when there is one more than the target needs: "wait for state home
  // 10" has five words, "wait for StartButton 10" four.
  if (w.size() == (state ? 5u : 4u)) ParseSeconds(w.back(), limit);
  engine::World& world = _session->world();
  std::string why;
  // Looks before it advances, so a condition that already holds costs no frame, and a limit of 0
  // means one look.
  for (float waited = 0;; waited += kFrameTime) {
    engine::Vec2 centre;
    why = state ? (State() == target ? "" : "the game is " + State())
                : Unclickable(world, FindNamed(world, target), target, centre);
    if (why.empty()) return;
    if (waited >= limit) break;
    Frame();
  }
  char buf[32];
  // %g prints 30 or 2.5, where std::to_string would give 30.000000.
  std::snprintf(buf, sizeof buf, "%g", limit);
  throw Failure{"still not there after " + std::string(buf) + " s: " + why};
}

void Journey::ExpectLayout() {
  engine::World& world = _session->world();
  const engine::Vec2 screen = engine::RenderSystem::Of(world).screenSize();
  // A button under a modal panel is not part of what the player sees now.
  const std::vector<engine::ShownControl> shown = engine::ShownControls(world, screen);
  std::string problems;
  constexpr float kSlack = 0.5f;  // pixels of rounding
  for (const engine::ShownControl& s : shown) {
    const engine::Rect& r = s.rect;
    // Lets a rect stick out by up to half a pixel, so scaling that ends on a fraction is not
    // reported.
    if (r.x < -kSlack || r.y < -kSlack || r.x + r.width > screen.x + kSlack || r.y + r.height > screen.y + kSlack)
      problems += "; " + s.object->name + " " + Describe(r) + " is not inside the window";
  }
  for (size_t i = 0; i < shown.size(); ++i)
    for (size_t j = i + 1; j < shown.size(); ++j) {
      const engine::Rect &a = shown[i].rect, &b = shown[j].rect;
      // Width and height of the common area, negative when the rects lie apart on that axis. Spans
      // 0 to 100 and 99.7 to 200 share 0.3 pixels, which the slack forgives; both sizes must
      // exceed it to count as an overlap.
      float w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
      float h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
      if (w > kSlack && h > kSlack)
        problems += "; " + shown[i].object->name + " " + Describe(a) + " overlaps " + shown[j].object->name + " " +
                    Describe(b);
    }
  if (shown.empty()) throw Failure{"no button is visible"};
  // All problems are gathered before failing, so one run shows the whole broken layout. The substr
  // drops the first ";" and keeps the space after it.
  if (!problems.empty())
    throw Failure{"at " + std::to_string(static_cast<int>(screen.x)) + "x" + std::to_string(static_cast<int>(screen.y)) +
                  problems.substr(1)};
}

void Journey::ExpectClear(const std::string& name) {
  engine::World& world = _session->world();
  engine::GameObject* o = FindNamed(world, name);
  if (!o) throw Failure{"no object is named '" + name + "'"};
  if (std::string hidden = Hidden(*o); !hidden.empty()) throw Failure{"hidden: " + hidden};
  auto* rect = o->GetComponent<engine::RectTransform>();
  if (!rect) throw Failure{"it has no rect on screen"};
  const engine::Vec2 screen = engine::RenderSystem::Of(world).screenSize();
  const engine::Rect mine = rect->screenRect(screen);
  std::string problems;
  constexpr float kSlack = 0.5f;  // pixels of rounding
  for (const engine::ShownControl& c : engine::ShownControls(world, screen)) {
    // Controls inside the object are part of it, and those that draw nothing cannot look crowded,
    // so neither counts as being lain over.
    if (c.drawsNothing || IsUnder(c.object, o)) continue;
    const engine::Rect both = engine::Intersect(mine, c.rect);
    if (both.width > kSlack && both.height > kSlack)
      problems += ", " + c.object->name + " " + Describe(c.rect);
  }
  if (!problems.empty()) throw Failure{"at " + Describe(mine) + " it lies over " + problems.substr(2)};
}

void Journey::ExpectApart(const std::string& first, const std::string& second) {
  engine::World& world = _session->world();
  const engine::Vec2 screen = engine::RenderSystem::Of(world).screenSize();
  engine::Rect rects[2];
  const std::string* names[2] = {&first, &second};
  for (int i = 0; i < 2; ++i) {
    engine::GameObject* o = FindNamed(world, *names[i]);
    if (!o) throw Failure{"no object is named '" + *names[i] + "'"};
    if (std::string hidden = Hidden(*o); !hidden.empty()) throw Failure{*names[i] + " is hidden: " + hidden};
    auto* rect = o->GetComponent<engine::RectTransform>();
    if (!rect) throw Failure{*names[i] + " has no rect on screen"};
    rects[i] = rect->screenRect(screen);
  }
  // Works on any two objects with a rect, controls or not, and makes no exception for one nested
  // in the other: a parent and its child are not apart.
  const engine::Rect both = engine::Intersect(rects[0], rects[1]);
  constexpr float kSlack = 0.5f;  // pixels of rounding
  if (both.width > kSlack && both.height > kSlack)
    throw Failure{first + " " + Describe(rects[0]) + " overlaps " + second + " " + Describe(rects[1])};
}

void Journey::Resize(const std::string& text) {
  int width = 0, height = 0;
  ParseSize(text, width, height);
  auto& render = engine::RenderSystem::Of(_session->world());
  const engine::Vec2 before = render.screenSize();
  try {
    _input->Resize(width, height);
  } catch (const std::runtime_error& e) {
    throw Failure{e.what()};
  }
  // The resting pointer stays where it was on the screen, in proportion.
  const engine::Vec2 after = render.screenSize();
  // On a change from 540x960 to 1080x1920 a pointer at (270, 480) moves to (540, 960) and stays
  // mid-screen. The size test guards the division.
  if (before.x > 0 && before.y > 0) _pointer = {_pointer.x * after.x / before.x, _pointer.y * after.y / before.y};
  Frame();
  const engine::Vec2 seen = render.screenSize();
  // Asked again after a frame, because a window may end up at another size than requested; later
  // steps should not go on believing in the wrong one.
  if (!(seen == engine::Vec2(static_cast<float>(width), static_cast<float>(height))))
    throw Failure{"the screen is " + std::to_string(static_cast<int>(seen.x)) + "x" +
                  std::to_string(static_cast<int>(seen.y)) + " pixels"};
}

void Journey::Shot(const std::vector<std::string>& w) {
  auto& render = engine::RenderSystem::Of(_session->world());
  engine::Vec2 size = render.screenSize();
  // Without a size on the step, the picture has the screen's own.
  int width = static_cast<int>(size.x), height = static_cast<int>(size.y);
  if (w.size() == 3) ParseSize(w[2], width, height);
  try {
    render.Screenshot(w[1], {static_cast<float>(width), static_cast<float>(height)});
  } catch (const std::runtime_error& e) {
    throw Failure{e.what()};
  }
}

}  // namespace lasso
