// What the win screen asks of the free-skin panel: whether locked skins remain, to open the panel,
// and to pick the skin it offers. The shop's reward unlock panel implements it.
#pragma once

#include "engine/core/Component.h"

class RewardPanel : public engine::Component {
 public:
  // How many skins are still locked; the reward bar shows only while some are.
  virtual int GetLockedSkinCount() const = 0;
  virtual void Show(bool isShow) = 0;
  // Chooses one locked skin at random as the panel's offer.
  virtual void GetRandomSkin() = 0;
};
