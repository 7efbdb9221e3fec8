// A scroll view: sits on the viewport object and moves its content rect (through the content's
// anchoredPosition) when code sets an offset or a finger drags inside the viewport.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Vec2.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class EventSystem;

// The scroll offset is how far the content has moved from its rest position (its anchoredPosition
// when the scroll view first meets it) towards showing its far end: x > 0 is the content moved left
// (items further right come into view), y > 0 is the content moved up (items further down). It is in
// canvas units as the content's sizeDelta counts them, so a scale on the viewport or above (a panel
// popping in) leaves it as it is. Each enabled axis is held to [0, max], max = content size −
// viewport size (0 when the content is smaller), and re-held every frame as the content changes.
// An axis that is not enabled is left alone: it reads 0 and nothing here moves the content along it.
// Dragging: the event system hands the scroll view the pointer when it goes down inside the
// viewport on the viewport or anything below it; the content then follows the pointer on the
// enabled axes. Once the pointer has moved more than kDragThreshold along them, the drag takes over
// and the control pressed under the pointer is let go without a click; a tap still clicks.
// The wheel: a turn of the mouse wheel (or a trackpad's scroll) with the pointer over the viewport
// moves the offset by scrollSensitivity canvas units a notch, towards the top for a wheel turned
// away from the player, as a desktop list does; the event system hands it over.
// The viewport is this object's RectTransform; a RectMask2D on it keeps the content to its rect,
// and a raycastTarget on it catches drags over empty space.
class ScrollRect : public Component {
 public:
  static constexpr float kDragThreshold = 10;  // screen pixels along the enabled axes

  Ref<RectTransform> content;
  bool horizontal = false, vertical = true;
  float elasticity = 0;  // 0: the content stops hard at its bounds (the only behaviour supported)
  float scrollSensitivity = 100;  // canvas units the content moves for one wheel notch

  Vec2 scrollOffset() const;  // canvas units
  // Moves the content to `offset` (canvas units) on the enabled axes, held to [0, maxScrollOffset()].
  // Fill the content first: the bounds are taken from its size at the call.
  void SetScrollOffset(Vec2 offset);
  Vec2 maxScrollOffset() const;  // canvas units; 0 on an axis not enabled

  static void Register(ComponentRegistry& registry);

 protected:
  void Update() override { SetScrollOffset(scrollOffset()); }  // the content may have shrunk
  void OnDisable() override { _tracking = false; }

 private:
  friend class EventSystem;
  // The event system's pointer, in screen pixels. BeginDrag answers whether this view follows the
  // pointer (it is inside the viewport); Drag answers whether the drag has taken over the press.
  bool BeginDrag(Vec2 screen);
  bool Drag(Vec2 screen);
  void EndDrag() { _tracking = false; }
  // Whether the wheel over `screen` is this view's (it is inside the viewport); then moves by `notches`.
  bool Scroll(Vec2 screen, Vec2 notches);

  RectTransform* viewport() const;
  // The content's rest position, taken the first time a content is seen (refs resolve after Awake).
  Vec2 RestOf(const RectTransform& c) const;

  mutable Ref<const RectTransform> _restOf;  // the content `_rest` belongs to
  mutable Vec2 _rest;                        // content anchoredPosition at rest, canvas units
  bool _tracking = false;                    // the pointer went down in the viewport and is still held
  bool _tookOver = false;                    // that pointer has moved past the threshold
  Vec2 _pointerStart;                        // screen pixels, where the pointer went down
  Vec2 _offsetStart;                         // canvas units, the offset then
};

}  // namespace engine
