// The coin balance label: the stored "coin" count, refreshed whenever it is shown and whenever
// OnUpdateCoinText is raised after coins change.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Text.h"

class CoinText : public engine::Component {
 public:
  engine::Ref<engine::Text> txt;

  void UpdateCoinText();

  static void Register(engine::ComponentRegistry& registry);

 protected:
  void OnEnable() override;
  void Start() override;

 private:
  void Subscribe();
  bool _subscribed = false;
};
