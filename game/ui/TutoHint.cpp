/*
 * Keeps the first hint to wake as the shared one and shows or hides its advice by switching the
 * label's own object; without a label both calls do nothing.
 */
#include "game/ui/TutoHint.h"

#include "engine/core/GameObject.h"

engine::Ref<TutoHint> TutoHint::_;

void TutoHint::Awake() {
  if (!_) _ = this;
}

void TutoHint::Show(const std::string& words) {
  if (!label) return;
  label->text = words;
  label->gameObject()->SetActive(true);
}

void TutoHint::Hide() {
  if (label) label->gameObject()->SetActive(false);
}

void TutoHint::Register(engine::ComponentRegistry& registry) {
  registry.Add<TutoHint>("TutoHint").Field("label", &TutoHint::label);
}
