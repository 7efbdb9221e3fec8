#include "platform/AdOverlay.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"

namespace engine {
namespace {

const Color kShade = Color::FromBytes(0, 0, 0, 110);

struct Place {
  Vec2 anchor{0.5f, 0.5f};
  Vec2 position;
  Vec2 size{100, 100};
};

RectTransform* Element(GameObject* parent, const std::string& name, Place p, bool hit = false) {
  World& world = *World::Current();
  GameObject* o = world.CreateGameObject(name, parent);
  o->layer = Layers::NameToLayer("UI");
  auto* r = o->AddComponent<RectTransform>();
  r->anchorMin = r->anchorMax = p.anchor;
  r->anchoredPosition = p.position;
  r->sizeDelta = p.size;
  r->raycastTarget = hit;
  return r;
}

RectTransform* Stretch(GameObject* parent, const std::string& name, bool hit = false) {
  RectTransform* r = Element(parent, name, {}, hit);
  r->anchorMin = {0, 0};
  r->anchorMax = {1, 1};
  r->sizeDelta = {0, 0};
  return r;
}

// Frames and buttons stretch to their rect; the creative's pictures keep their proportions.
UIImage* Picture(RectTransform* r, const SpriteRef& sprite, Color color = Color::White(),
                 bool keepAspect = false) {
  auto* image = r->gameObject()->AddComponent<UIImage>();
  image->sprite = sprite;
  image->color = color;
  image->preserveAspect = keepAspect;
  return image;
}

Text* Label(RectTransform* r, const std::string& value, float size, Color color,
            TextAnchor align = TextAnchor::MiddleCenter) {
  auto* t = r->gameObject()->AddComponent<Text>();
  t->text = value;
  t->fontSize = size;
  t->color = color;
  t->alignment = align;
  t->outlineColor = Color::FromBytes(0, 0, 0, 70);
  t->outlineWidth = 3;
  return t;
}

}  // namespace

AdOverlay* AdOverlay::Present(World& world, const AdCreative& creative, const AdLook& look,
                              AdOverlayOptions options) {
  GameObject* root = world.CreateGameObject("AdOverlay");
  root->layer = Layers::NameToLayer("UI");
  auto* canvas = root->AddComponent<RectTransform>();
  canvas->referenceResolution = {1080, 1920};
  canvas->sortingOrder = kSortingOrder;
  auto* overlay = root->AddComponent<AdOverlay>();
  overlay->_options = std::move(options);
  overlay->_canvas = canvas;
  overlay->Build(creative, look);
  overlay->Refresh();
  // A phone's full-screen ad covers a game that does not go on behind it, and takes the back key.
  overlay->_pause = world.clock().Pause("full-screen ad");
  overlay->_keys = InputSystem::Of(world).CaptureKeys("full-screen ad");
  return overlay;
}

void AdOverlay::Build(const AdCreative& creative, const AdLook& look) {
  GameObject* root = gameObject();
  // The backdrop takes every tap that misses the buttons: the game below sees none.
  Picture(Stretch(root, "AdBackdrop", true), {}, creative.background);

  RectTransform* bar = Element(root, "AdTopBar", {{0.5f, 1}, {0, -80}, {1080, 160}});
  Picture(Element(bar->gameObject(), "AdBadge", {{0, 0.5f}, {95, 0}, {130, 70}}), {}, kShade);
  Label(Element(bar->gameObject(), "AdBadgeText", {{0, 0.5f}, {95, 0}, {120, 60}}), "<b>Ad</b>", 44,
        Color::White());
  _countdown = Label(Element(bar->gameObject(), "AdCountdown", {{1, 0.5f}, {-420, 0}, {520, 80}}), "", 46,
                     Color::White(), TextAnchor::MiddleRight);
  RectTransform* close = Element(bar->gameObject(), "AdCloseButton", {{1, 0.5f}, {-90, 0}, {110, 110}}, true);
  Picture(close, look.close, look.close ? Color::White() : kShade);
  close->gameObject()->AddComponent<Button>()->clicked.Subscribe(this, &AdOverlay::OnCloseClicked);
  Picture(Element(close->gameObject(), "AdCloseIcon", {{0.5f, 0.5f}, {0, 4}, {62, 62}}), look.closeIcon,
          Color::White(), true);
  _close = close->gameObject();

  Label(Element(root, "AdTitle", {{0.5f, 1}, {0, -330}, {980, 220}}), "<b>" + creative.title + "</b>", 104,
        creative.accent);
  RectTransform* stage = Element(root, "AdStage", {{0.5f, 0.5f}, {0, 140}, {960, 760}});
  Picture(stage, look.card, creative.card);
  for (size_t i = 0; i < creative.pictures.size(); ++i) {
    const AdPicture& p = creative.pictures[i];
    Picture(Element(stage->gameObject(), "AdPicture" + std::to_string(i), {{0.5f, 0.5f}, p.position, p.size}),
            p.sprite, Color::White(), true);
  }
  Label(Element(root, "AdTagline", {{0.5f, 0.5f}, {0, -395}, {920, 170}}), creative.tagline, 54,
        Color::White());
  RectTransform* install = Element(root, "AdInstallButton", {{0.5f, 0.5f}, {0, -610}, {600, 160}}, true);
  Picture(install, look.button, look.button ? Color::White() : creative.accent);
  _install = install->gameObject()->AddComponent<Button>();
  _install->clicked.Subscribe(this, &AdOverlay::OnInstallClicked);
  // A link the game cannot follow from where the player is would make the caption a promise the
  // button does not keep.
  const bool linked = !creative.link.empty() && Application::CanOpenLink(creative.link);
  if (linked) _link = creative.link;
  Label(Stretch(install->gameObject(), "AdInstallCaption"),
        "<b>" + (linked || creative.link.empty() ? creative.cta : creative.ctaWithoutLink) + "</b>", 66,
        Color::White());

  RectTransform* track = Element(root, "AdProgress", {{0.5f, 0}, {0, 130}, {900, 40}});
  Picture(track, look.barBack, look.barBack ? Color::White() : kShade);
  _progress = Picture(Stretch(track->gameObject(), "AdProgressFill"), look.barFill,
                      look.barFill ? Color::White() : creative.accent);
  _progress->type = ImageType::Filled;
  _progress->fillMethod = FillMethod::Horizontal;
}

void AdOverlay::Refresh() {
  // Fit the 1080x1920 design into any window: by width on tall screens, by height on wide ones.
  Vec2 screen = RenderSystem::Of(world()).screenSize();
  _canvas->matchWidthOrHeight = screen.x * 1920 > screen.y * 1080 ? 1.0f : 0.0f;
  const double left = std::max(0.0, _options.countdown - _elapsed);
  const int seconds = static_cast<int>(std::ceil(left - 1e-9));
  if (_options.rewarded)
    _countdown->text =
        watched() ? "<b>Reward earned</b>" : "Reward in <b>" + std::to_string(seconds) + "</b> s";
  else
    _countdown->text = watched() ? "" : "Ends in <b>" + std::to_string(seconds) + "</b> s";
  _progress->fillAmount = static_cast<float>(std::clamp(_elapsed / _options.countdown, 0.0, 1.0));
  _close->SetActive(canClose());
  _install->interactable = canClose();
}

void AdOverlay::Update() {
  if (_closed) return;
  // The back key closes the ad where the player sees a close button, as the button would.
  if (_close->activeSelf() && InputSystem::Of(world()).GetKeyDown(Key::Escape, _keys)) {
    End();
    return;
  }
  _elapsed += world().clock().unscaledDeltaTime();
  ++_frames;
  Refresh();
  // A scripted skip leaves before the countdown is over, as a player backing out of the ad would.
  if (_options.script == AdScript::Skip && _frames >= 1)
    End();
  else if ((_options.script == AdScript::Finish || !_options.rewarded) && watched())
    End();  // an interstitial-style ad is over when its count is: "Ends in 0 s" means gone
}

void AdOverlay::Close() {
  if (!_closed && canClose()) End();
}

void AdOverlay::End() {
  if (_closed) return;
  _closed = true;
  LetGo();
  const bool completed = watched();
  auto onClosed = std::move(_options.onClosed);
  world().Destroy(gameObject());
  if (onClosed) onClosed(completed);
}

void AdOverlay::LetGo() {
  _pause.Release();
  _keys.Release();
}

void AdOverlay::OnCloseClicked() { Close(); }

void AdOverlay::OnInstallClicked() {
  if (_closed || !canClose()) return;
  if (_options.onClicked) _options.onClicked();
  const std::string link = _link;  // End takes the overlay down
  End();
  if (!link.empty()) Application::OpenLink(link);
}

void AdOverlay::OnDestroy() {
  // Taken down from outside (a scene load, the world ending): the ad still ends, unwatched.
  if (_closed) return;
  _closed = true;
  LetGo();
  if (auto onClosed = std::move(_options.onClosed)) onClosed(watched());
}

}  // namespace engine
