// An ads client whose next rewarded videos end as a script says (finished, skipped, failed), for
// screen tests that pay for a video without an ad network. Journeys drive the real client and its
// local network instead (their `ad` steps). Once the script runs out, every video fails.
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
