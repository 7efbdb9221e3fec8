// The gameplay sound hub and the settings panel's mute buttons: stored settings read at start, the
// toggles' store writes, pictures and hand-over to the hub, and the hub's single-instance rule.
#include <gtest/gtest.h>

#include "engine/ui/Sprite.h"
#include "engine/ui/UIImage.h"
#include "game/app/AudioAppFixture.h"
#include "game/app/SettingAudioButton.h"
#include "game/app/SoundController.h"

namespace {

// SetUp links a hub to its two sources but runs no frame, so a test can still change the store,
// the sources or the buttons before anything starts. Tests call world->Frame() themselves.
class SoundControllerTest : public lasso::test::AudioAppFixture {
 protected:
  void SetUp() override {
    engine::GameObject* hub = world->CreateGameObject("SoundController");
    controller = hub->AddComponent<SoundController>();
    controller->musicSource = music = Source("MusicSource", hub);
    controller->soundSource = sfx = Source("SoundSource", hub);
    controller->buttonSfx = {"button"};
    music->clip = {"music"};
    music->loop = true;
    sheet = std::make_shared<engine::SpriteSheet>();
    // The order matters: Button() picks these sprites by index, 0 for "on" and 1 for "off", so
    // swapping them here swaps the mute pictures.
    sheet->sprites = {{"on", {100, 100}, {}}, {"off", {100, 100}, {}}};
  }

  // A mute button for `key` with its image and both icons, as the settings panel has it.
  SettingAudioButton* Button(MuteKey key) {
    engine::GameObject* o = world->CreateGameObject(key == MuteKey::BGM ? "MusicButton" : "SoundButton");
    auto* b = o->AddComponent<SettingAudioButton>();
    b->buttonKey = key;
    b->buttonImage = o->AddComponent<engine::UIImage>();
    b->iconMute = world->CreateGameObject("IconMute", o)->AddComponent<engine::UIImage>();
    b->iconUnmute = world->CreateGameObject("IconUnmute", o)->AddComponent<engine::UIImage>();
    b->muteSprite = {sheet, 1};
    b->unMuteSprite = {sheet, 0};
    return b;
  }

  // One flag has to show in four places: the button's own state, its picture, and the two icons,
  // of which exactly one is enabled at a time.
  static void ExpectShows(const SettingAudioButton& b, bool muted) {
    EXPECT_EQ(b.IsMute(), muted);
    EXPECT_EQ(b.buttonImage->sprite, muted ? b.muteSprite : b.unMuteSprite);
    EXPECT_EQ(b.iconMute->enabled(), muted);
    EXPECT_EQ(b.iconUnmute->enabled(), !muted);
  }

  SoundController* controller = nullptr;
  engine::AudioSource* music = nullptr;
  engine::AudioSource* sfx = nullptr;
  std::shared_ptr<engine::SpriteSheet> sheet;
};

TEST(MuteKeyText, EachMemberCarriesItsStoreKey) {
  EXPECT_EQ(MuteKeyDescription(MuteKey::BGM), "bgm-mute");
  EXPECT_EQ(MuteKeyDescription(MuteKey::SFX), "sfx-mute");
  // A value outside the enumerators gives an empty key instead of failing.
  EXPECT_EQ(MuteKeyDescription(static_cast<MuteKey>(7)), "");
}

TEST_F(SoundControllerTest, AFreshInstallMutesNothing) {
  SettingAudioButton* bgm = Button(MuteKey::BGM);
  SettingAudioButton* sfxButton = Button(MuteKey::SFX);
  world->Frame();
  EXPECT_FALSE(music->mute);
  EXPECT_FALSE(sfx->mute);
  ExpectShows(*bgm, false);
  ExpectShows(*sfxButton, false);
  EXPECT_FALSE(store.HasKey("bgm-mute")) << "reading writes nothing";
}

TEST_F(SoundControllerTest, StoredSettingsApplyAtStartAndOnlyOneMeansMuted) {
  // The mixed pairs 1/0 and 0/1 would expose crossed keys. The pair 2/0 shows that the stored
  // value is compared with 1 and not merely tested for being non-zero.
  struct Case {
    int bgm, sfx;
    bool musicMuted, soundMuted;
  } cases[] = {{1, 0, true, false}, {0, 1, false, true}, {1, 1, true, true}, {2, 0, false, false}};
  for (auto c : cases) {
    SCOPED_TRACE(std::to_string(c.bgm) + "/" + std::to_string(c.sfx));
    store.SetInt("bgm-mute", c.bgm);
    store.SetInt("sfx-mute", c.sfx);
    // Each pass builds its own hub and sources next to the fixture's, after the store is written,
    // and runs the frame once they are linked. The values checked therefore come from this pass's
    // settings.
    engine::GameObject* o = world->CreateGameObject("Hub");
    auto* hub = o->AddComponent<SoundController>();
    auto* m = Source("M", o);
    auto* s = Source("S", o);
    hub->musicSource = m;
    hub->soundSource = s;
    SettingAudioButton* bgm = Button(MuteKey::BGM);
    world->Frame();
    EXPECT_EQ(m->mute, c.musicMuted);
    EXPECT_EQ(s->mute, c.soundMuted);
    ExpectShows(*bgm, c.musicMuted);
  }
}

TEST_F(SoundControllerTest, TogglingMusicTwiceStoresOneThenZeroAndLeavesMusicAudible) {
  SettingAudioButton* bgm = Button(MuteKey::BGM);
  world->Frame();
  // The music has to be playing before the toggles, or the isPlaying check at the end would prove
  // nothing.
  music->Play();
  bgm->ToggleMute();
  // The default of -1 tells a missing key from a stored 0, which matters for the second toggle,
  // where 0 is the expected value.
  EXPECT_EQ(store.GetInt("bgm-mute", -1), 1);
  EXPECT_TRUE(music->mute);
  EXPECT_FALSE(sfx->mute) << "the other group is untouched";
  ExpectShows(*bgm, true);
  bgm->ToggleMute();
  EXPECT_EQ(store.GetInt("bgm-mute", -1), 0);
  EXPECT_FALSE(music->mute);
  ExpectShows(*bgm, false);
  EXPECT_TRUE(music->isPlaying()) << "muting never stops the music";
  EXPECT_FALSE(store.HasKey("sfx-mute"));
}

TEST_F(SoundControllerTest, MutingEffectsSilencesTheSharedEffectSource) {
  SettingAudioButton* sfxButton = Button(MuteKey::SFX);
  world->Frame();
  controller->PlayButtonSound();
  sfxButton->ToggleMute();
  controller->PlayButtonSound();
  controller->PlaySound({"coin"});
  EXPECT_EQ(store.GetInt("sfx-mute", -1), 1);
  // Three sounds were asked for, but the two after the toggle leave no record, so just the first
  // button click is listed. The assert also guards the index below it.
  ASSERT_EQ(played().size(), 1u);
  EXPECT_EQ(played()[0].clip, "button");
  EXPECT_EQ(played()[0].source, "SoundSource");
  sfxButton->ToggleMute();
  controller->PlaySound({"coin"});
  ASSERT_EQ(played().size(), 2u);
  EXPECT_EQ(played()[1].clip, "coin");
}

TEST_F(SoundControllerTest, MissingSourcesImagesAndHubAreSkipped) {
  // The sources are cleared before the first frame, so the hub's start meets the null pointers as
  // well as the direct calls below.
  controller->musicSource = nullptr;
  controller->soundSource = nullptr;
  controller->MuteBGM(true);
  controller->ToggleMute(MuteKey::SFX, true);
  controller->PlayButtonSound();
  // This button has no image and no icons, so its start and both toggles must work on the stored
  // value alone.
  auto* bare = world->CreateGameObject("Bare")->AddComponent<SettingAudioButton>();
  bare->buttonKey = MuteKey::SFX;
  world->Frame();
  bare->ToggleMute();
  EXPECT_TRUE(bare->IsMute());
  EXPECT_EQ(store.GetInt("sfx-mute", -1), 1);
  world->Destroy(controller->gameObject());
  bare->ToggleMute();  // no hub in the scene any more
  // The button went from 1 back to 0 after the hub was destroyed: writing the setting does not
  // depend on a hub being there to hear it.
  EXPECT_EQ(store.GetInt("sfx-mute", -1), 0);
  EXPECT_TRUE(played().empty());
}

TEST_F(SoundControllerTest, TheFirstControllerStaysTheInstanceUntilItIsDestroyed) {
  EXPECT_EQ(SoundController::_, controller);
  auto* second = world->CreateGameObject("Second")->AddComponent<SoundController>();
  EXPECT_EQ(SoundController::_, controller);
  world->Destroy(controller->gameObject());
  // The instance is not handed on to the second controller, although that one still exists. It
  // stays empty until a new controller is created, here the third.
  EXPECT_FALSE(SoundController::_);
  auto* third = world->CreateGameObject("Third")->AddComponent<SoundController>();
  EXPECT_EQ(SoundController::_, third);
  (void)second;
}

}  // namespace
