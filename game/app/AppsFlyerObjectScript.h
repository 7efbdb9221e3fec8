// The attribution SDK's start-up component: made once at launch on a persistent object, given the
// application id, the developer key and whether conversion data is asked for, and started before
// the first frame. On this machine starting means one "af_launch" attribution event through
// engine::AttributionService (the developer key is a secret and never leaves the component).
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"

class AppsFlyerObjectScript : public engine::Component {
 public:
  std::string devKey;  // 22 letters and digits, from the deployment configuration
  std::string appID;
  bool getConversionData = false;

  bool started() const { return _started; }

  static void Register(engine::ComponentRegistry& registry);

 protected:
  // Settings are filled in after the component is added, so the SDK starts here, not on creation.
  void Start() override;

 private:
  bool _started = false;
};
