// A player's path through the real game scene, played from a script: taps on named buttons,
// strokes, the solver's stroke, waits, the mouse wheel, the back key, the window's focus, screenshots, and
// expectations on what the screens show and what is stored. The form of every screen and flow test:
//
//   click StartButton            press and release on the named UI object (refused when it is hidden,
//                                covered or not interactable)
//   tap [X,Y]                    press and release wherever the finger lands, on nothing in particular:
//                                at screen pixels X,Y (origin bottom left), or the window's centre
//   stroke 0,-3;-1,-1;0,2        world units, one point a frame, then the finger lifts
//   solve                        the solver bot's winning stroke for the level being played
//   loop 1.5 cw|ccw              a careful player's loop: round the gems and the anchor, 1.5 world
//                                units clear of every gem, from the anchor, clockwise or not
//   wait 2.5                     seconds, as frames of 1/60 s (game time stands still in them while
//                                the game is paused: exit panel, full-screen ad, window in the background)
//   wait for NextButton [20]     until it can be clicked (at most 20 s, default 30)
//   wait for state won [20]      until the game is in that state (loading, home, playing, won, lost)
//   wheel -3 [NAME]              the mouse wheel turned 3 notches towards the player (down a list;
//                                positive: away, up a list; fractions: a trackpad's smooth scroll) in
//                                one frame, the pointer resting over NAME's centre or where it was
//   key Escape                   the back key (also Space, Return, Tab, Backspace, Delete, Minus,
//                                Equals and the letters A to Z)
//   ad finish|skip|fail          how the next shown ad ends (without one: every video fails); a tap
//                                that shows a scripted ad waits until it is over and its result paid
//   ad watch                     the next ad stays on screen for the script to look at and close
//   appopen finish|skip|fail|watch  the same for the next app-open ad (the second network's, shown
//                                when the player comes back to the game: `focus lost`, `focus back`)
//   ads fill=0,latency=1.5       the local ad networks' fill and answer time from now on
//   remote isturnonads=false     the remote configuration serves the key with that text from now on
//                                (fetched and activated at once; a launch starts from the shipped one)
//   expect visible NAME | expect hidden NAME
//   expect covered NAME          shown, but something over it takes the tap
//   expect clear NAME            shown, and over no button the player sees (buttons inside it aside)
//   expect apart NAME OTHER      both shown, their rects on screen do not overlap
//   expect text NAME TEXT        the label's text (the rest of the line; tags and the ends' blanks left out)
//   expect unchanged NAME 3      its text stays the same over 3 seconds
//   expect pref KEY VALUE        the stored value, as `lasso prefs list` prints it
//   expect state loading|home|playing|won|lost  loading: the loading screen, before the game scene
//   expect rope none|drawing|live  no rope nodes at all; a stroke being drawn; a live rope
//   expect layout                every visible button lies inside the window and overlaps no other
//   shot FILE.png [WxH]          a picture of the screen (at another size: drawn off-screen)
//   relaunch                     close the game and start it again on the same progress
//   launch                       the same as a player's launch: start-up, then the loading screen
//                                (a journey otherwise starts on the game scene's home screen)
//   net off | net on             the device loses or regains its network (the journey starts with
//                                it up); the connectivity gate sees it at its next check
//   focus lost | focus back      the window loses focus (another window is picked) or gets it back;
//                                one frame, in which the game hears it (in the window: SDL's window
//                                events)
//   resize 900x900               the screen changes size, as a player resizing the window does: in
//                                the window a real resize, waited on until SDL reports it; headless
//                                the screen's size. Then one frame, drawn at the new size
//   pref KEY N                   stores the whole number N under KEY, as the game would (the screens
//                                show it once they read it again: relaunch)
//   watch                        from here the game plays on a copy of its data folder, watched as
//                                with --watch (the game starts again on it, on the same progress)
//   edit FILE OLD => NEW         in the watched copy, the first OLD in the data file becomes NEW
//   write FILE TEXT              in the watched copy, the data file holds just TEXT
//   wait for reload [20]         until the game has read the edited file again (at most 20 s)
//   wait for proof               until the editor's proof of the level (its Save button) has its verdict
//   expect notice TEXT | none    the reload line at the bottom of the screen shows TEXT, or no line
//   edit new 64                  the level editor (`lasso edit`) on a copy of the data folder, with a
//                                new level to go in at catalogue place 64 (0-based); `edit open 5`
//                                edits catalogue entry 5 instead. Then, on its screen:
//   edit place gem 0,1           a piece of that kind (data/levels/pieces.json) at world units 0,1
//   edit select 0,1              the piece there (fails when there is none)
//   edit move 1,2 | edit rotate 15 | edit scale 1.5 | edit duplicate | edit delete
//                                the selected piece moved (kept on screen), turned (degrees
//                                anticlockwise), sized, copied beside itself, removed
//   edit undo | edit redo        a step of the history (fails when there is none)
//   edit time 20 | edit ink 80   the level's time limit in seconds; its ink in rope nodes (0: the game's)
//   edit world Sunset | edit grid off
//   edit save [twice|refused]    proved by the solver, then written to the catalogue's own files
//                                (fails as the screen says why); twice: written even without a
//                                winning stroke; refused: expected not to be written, for want of one
//   edit play | edit back        the level as it stands in the game scene, the start pressed; back to
//                                the editor as it was
//   repeat 3 … end               the lines between, three times (nested at most 16 deep; a script
//                                runs at most a million steps, repeats counted out)
// Blank lines and lines starting with # are skipped.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/store/KeyValueStore.h"
#include "game/core/MsgBus.h"
#include "src/GameSession.h"

namespace lasso {

struct JourneyStep {
  int line = 0;              // in the script, from 1
  std::string text;          // the line as written, trimmed
  std::vector<std::string> words;
  std::vector<JourneyStep> body;  // the lines of a repeat
  int times = 1;                  // of a repeat
};

struct JourneyError {
  int line;
  std::string message;
};

// Throws JourneyError for a line that is not a step.
std::vector<JourneyStep> ParseJourney(const std::string& script);

struct JourneyOptions {
  SessionOptions session;   // Display::None or Display::Window
  std::string name;         // the script's name, for messages
};

class Journey {
 public:
  // Plays on `store`, which outlives the journey.
  Journey(JourneyOptions options, engine::KeyValueStore& store);
  ~Journey();

  // Runs the steps in order; at the first failure writes "NAME:LINE: STEP: what was seen" to `err`
  // and returns false.
  bool Run(const std::vector<JourneyStep>& steps, std::ostream& err);
  int framesRun() const { return _frames; }

 private:
  class Watch;
  void Launch(bool asPlayer = false);
  void BindSession();  // the journey's watch and input on the session now in _session
  void EditorStep(const JourneyStep& step);
  void CopyDataFolder();
  void AttachWatch();
  void Step(const JourneyStep& step);
  void Frame();
  void Frames(int count);
  void Click(const std::string& name);
  void Tap(const std::vector<std::string>& words);
  void Wheel(const std::vector<std::string>& words);
  void SettleAds();
  void ServeRemote(const std::string& setting);
  void Stroke(const std::vector<engine::Vec2>& world);
  void Solve();
  void CarefulLoop(const std::vector<std::string>& words);
  void WaitFor(const std::vector<std::string>& words);
  void ExpectLayout();
  void ExpectClear(const std::string& name);
  void ExpectApart(const std::string& first, const std::string& second);
  void WatchDataCopy();
  void EditData(const JourneyStep& step);
  void Shot(const std::vector<std::string>& words);
  void Resize(const std::string& size);
  std::string State() const;
  std::string Rope() const;

  JourneyOptions _options;
  engine::KeyValueStore& _store;
  std::unique_ptr<GameSession> _session;
  std::unique_ptr<class LevelEditor> _editor;   // once an `edit new` or `edit open` has run
  std::unique_ptr<class EditorDriver> _driver;  // its screens, in _session
  std::unique_ptr<class JourneyInput> _input;
  Watch* _watch = nullptr;
  bool _watchAttached = false;  // subscribed to the game scene's bus
  engine::Ref<MsgBus> _watchedBus;    // that bus (empty once a scene loaded again took it away)
  std::filesystem::path _dataCopy;    // the watched copy of the data folder, removed at the end
  int _reloadsBefore = 0;             // the reloads counted before the last edit
  engine::Vec2 _pointer;  // where the pointer rests between steps
  int _frames = 0;
  int _clicks = 0;  // buttons clicked so far
  std::filesystem::path _remoteFolder;               // what `remote` serves from; gone with the journey
  std::map<std::string, std::string> _remoteValues;  // the settings it changed
};

}  // namespace lasso
