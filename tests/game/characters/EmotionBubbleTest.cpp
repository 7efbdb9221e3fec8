// The end-of-attempt bubble: one emoji from the win or lose list with the matching sound (only when
// both sounds are set), hidden again at every start and replay.
#include <gtest/gtest.h>

#include <set>

#include "engine/audio/AudioSystem.h"
#include "game/characters/EmotionBubble.h"
#include "game/core/MsgBus.h"
#include "tests/game/characters/CharacterFixture.h"

namespace lasso::test {
namespace {

// The fixture stages a small scene for each bubble, and the helpers below read back the sounds
// played and whether the bubble shows.
class EmotionBubbleTest : public CharacterFixture {
 protected:
  // The bus, the shared sound source and a bubble with `fields` (lists and clips).
  EmotionBubble* Bubble(nlohmann::json fields) {
    nlohmann::json bubble = {{"type", "EmotionBubble"}, {"emojiText", "#emoji"}};
    // update() overwrites keys that are already there, so a test's fields can add to the component
    // or replace what is set above.
    bubble.update(fields);
    Stage({{{"name", "Bus"}, {"components", {{{"type", "MsgBus"}}}}},
           {{"id", "sfx"}, {"name", "Sfx"}, {"components", {{{"type", "AudioSource"}}}}},
           {{"name", "Sound"}, {"components", {{{"type", "SoundController"}, {"soundSource", "#sfx"}}}}},
           {{"id", "other"}, {"name", "Other"}, {"components", {{{"type", "Image"}}}}},
           {{"name", "Bubble"},
            {"components", {{{"type", "Image"}}, bubble}},
            {"children", {{{"id", "emoji"}, {"name", "Emoji"}, {"components", {{{"type", "Text"}}}}}}}}});
    // One frame runs before the bubble is handed out, so the components have had their first frame
    // when a test calls ShowBubble or raises a bus event.
    world->Frame();
    return Find<EmotionBubble>("Bubble");
  }
  // Joins clip and source, as in "happy on Sfx", so a sound sent through another source fails the
  // comparison as well as a wrong clip.
  std::vector<std::string> Played() {
    std::vector<std::string> out;
    for (auto& s : engine::AudioSystem::Of(*world).silent().played) out.push_back(s.clip + " on " + s.source);
    return out;
  }
  // Shown and Hidden each need the image and the text to agree. A bubble with just one of them
  // enabled is neither, so it fails both kinds of check.
  bool Shown(EmotionBubble* b) { return b->bubbleImg->enabled() && b->emojiText->enabled(); }
  bool Hidden(EmotionBubble* b) { return !b->bubbleImg->enabled() && !b->emojiText->enabled(); }
};

TEST_F(EmotionBubbleTest, ShowsAnEmojiOfTheListWithTheSoundOnlyWhenBothSoundsAreSet) {
  struct Case {
    nlohmann::json clips;
    bool isWin;
    std::vector<std::string> played;
    const char* text;
  } cases[] = {
      {{{"winClip", "happy"}, {"loseClip", "sad"}}, true, {"happy on Sfx"}, "<sprite=7>"},
      {{{"winClip", "happy"}, {"loseClip", "sad"}}, false, {"sad on Sfx"}, "<sprite=12>"},
      {{{"winClip", "happy"}}, true, {}, "<sprite=7>"},
      {{{"winClip", "happy"}}, false, {}, "<sprite=12>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clips.dump() + (c.isWin ? " win" : " lose"));
    // Lists with one entry take chance out of the draw: 7 can only give "<sprite=7>" and 12 only
    // "<sprite=12>".
    nlohmann::json fields = {{"winEmojiIdList", {7}}, {"loseEmojiIdList", {12}}};
    fields.update(c.clips);
    EmotionBubble* bubble = Bubble(fields);
    log.Clear();
    bubble->ShowBubble(c.isWin);
    EXPECT_EQ(Played(), c.played);
    EXPECT_TRUE(log.Contains("<color=red>Show BUBBLE</color>"));
    EXPECT_TRUE(Shown(bubble));
    EXPECT_EQ(bubble->emojiText->text, c.text);
  }
}

TEST_F(EmotionBubbleTest, TheEmojiIsDrawnFromTheWholeListByTheWorldsRandomSource) {
  std::set<std::string> seen;
  // The seeds are fixed, so each run makes the same draws. Forty of them have to reach all three
  // lose entries, and the exact set comparison also rejects an index from outside the list.
  for (uint32_t seed = 0; seed < 40; ++seed) {
    EmotionBubble* bubble = Bubble({{"winEmojiIdList", {3}}, {"loseEmojiIdList", {20, 21, 22}}});
    // Seeding comes after Bubble(), because staging sets up the world whose random source is used
    // here.
    world->random().Seed(seed);
    bubble->ShowBubble(true);
    EXPECT_EQ(bubble->emojiText->text, "<sprite=3>") << "a single index always shows";
    bubble->ShowBubble(false);
    seen.insert(bubble->emojiText->text);
  }
  EXPECT_EQ(seen, (std::set<std::string>{"<sprite=20>", "<sprite=21>", "<sprite=22>"}));
}

TEST_F(EmotionBubbleTest, StartsAndReplaysHideTheBubbleButKeepItsObjectActive) {
  for (bool replay : {false, true}) {
    SCOPED_TRACE(replay ? "replay" : "start");
    // bubbleImg is deliberately linked to another object's image; the check below shows that the
    // bubble ends up with its own.
    EmotionBubble* bubble = Bubble({{"winEmojiIdList", {1}}, {"loseEmojiIdList", {2}}, {"bubbleImg", "#other"}});
    EXPECT_EQ(bubble->bubbleImg.get(), bubble->gameObject()->GetComponent<engine::UIImage>())
        << "the image on the bubble's own object";
    bubble->ShowBubble(false);
    replay ? MsgBus::_->GameReplay() : MsgBus::_->GameStart();
    EXPECT_TRUE(Hidden(bubble));
    EXPECT_TRUE(bubble->gameObject()->activeSelf());
    bubble->ShowBubble(true);
    EXPECT_TRUE(Shown(bubble));
  }
}

TEST_F(EmotionBubbleTest, AnEmptyListShowsTheBubbleWithoutAnEmoji) {
  // The win goes first to put "<sprite=4>" in the text, so the empty lose list has something stale
  // to clear.
  EmotionBubble* bubble = Bubble({{"winEmojiIdList", {4}}, {"loseEmojiIdList", nlohmann::json::array()}});
  bubble->ShowBubble(true);
  bubble->ShowBubble(false);
  EXPECT_TRUE(Shown(bubble));
  EXPECT_EQ(bubble->emojiText->text, "") << "not the last attempt's emoji";
}

}  // namespace
}  // namespace lasso::test
