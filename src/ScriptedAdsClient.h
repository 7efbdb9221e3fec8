// An ads client whose next rewarded videos end as a script says (finished, skipped, failed), for
// journeys that pay for a skip or the x3 reward. Once the script runs out, every video fails, as
// they do with no ad network.
#pragma once

#include <deque>

#include "game/ads/IAdsClient.h"

namespace lasso {

class ScriptedAdsClient : public Vantor::Scripts::Business::Context::AdsClient::NoAdsClient {
 public:
  using ShowResult = Vantor::Scripts::Business::Context::AdsClient::ShowResult;

  void Answer(ShowResult result) { _answers.push_back(result); }
  int asked() const { return _asked; }

  bool IsRewardedVideoReady() const override { return !_answers.empty(); }
  void ShowRewardedVideo(const std::string&, std::function<void(ShowResult)> onRewarded) override {
    ++_asked;
    ShowResult result = ShowResult::Failed;
    if (!_answers.empty()) {
      result = _answers.front();
      _answers.pop_front();
    }
    if (onRewarded) onRewarded(result);
  }

 private:
  std::deque<ShowResult> _answers;
  int _asked = 0;
};

}  // namespace lasso
