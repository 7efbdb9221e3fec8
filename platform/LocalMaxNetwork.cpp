/*
 * Keeps a small state record per format and unit id, and answers requests with events raised from
 * worker jobs. A full-screen ad goes from loading to loaded to showing: Load starts it, AnswerLoad
 * settles it, and Show uses up the loaded ad and claims the single full-screen slot until Present
 * reports it failed or closed. Banners and MRecs share the load path but only keep a visible flag.
 * _unitsMutex guards the records and start-up flags, and is released before an event is raised, so
 * a handler can call back in.
 */
#include "platform/LocalMaxNetwork.h"

namespace engine {

// This class's mutex and unit map are destroyed before the base destructor runs, so jobs that use
// them must have ended by here.
LocalMaxNetwork::~LocalMaxNetwork() { StopWorker(); }

// These texts are also the prefix of each unit's key and the name its revenue is looked up by, so
// two formats sharing one would share state.
const char* LocalMaxNetwork::FormatName(Format f) {
  switch (f) {
    case Format::Rewarded: return "REWARDED";
    case Format::RewardedInterstitial: return "REWARDED_INTER";
    case Format::Interstitial: return "INTER";
    case Format::AppOpen: return "APPOPEN";
    case Format::Banner: return "BANNER";
    case Format::MRec: return "MREC";
  }
  return "";
}

MaxFullscreenEvents& LocalMaxNetwork::EventsOf(Format f) {
  switch (f) {
    case Format::RewardedInterstitial: return RewardedInterstitial;
    case Format::Interstitial: return Interstitial;
    case Format::AppOpen: return AppOpen;
    default: return Rewarded;
  }
}

// Reads the settings at the time of the call: an interstitial is priced by RevenueFor("INTER") as
// it stands then.
MaxAdInfo LocalMaxNetwork::Info(Format f, const std::string& unit) const {
  return {unit, FormatName(f), kNetworkName, settings().RevenueFor(FormatName(f))};
}

void LocalMaxNetwork::SetSdkKey(const std::string& sdkKey) {
  std::lock_guard lock(_unitsMutex);
  _sdkKey = sdkKey;
}

void LocalMaxNetwork::InitializeSdk() {
  AttachToWorld();
  bool keyed = false, up = false;
  {
    std::lock_guard lock(_unitsMutex);
    // _initializing stays true after the start, so _initialized has to be tested too; without it a
    // later call would get no answer.
    if (_initializing && !_initialized) return;  // the start under way answers every request
    _initializing = true;
    up = _initialized;
    // The key is judged at the time of the request: one set while the start is under way doesn't
    // change the answer to come.
    keyed = !_sdkKey.empty();
  }
  // Asked again once up (an ads client made after a relaunch), the SDK answers again, at once: a
  // client that waited for an answer given before it existed would never make its ads.
  worker().Post(up ? EventDelay() : LoadDelay(), [this, keyed] {
    {
      std::lock_guard lock(_unitsMutex);
      // Set before the event, so a handler that loads an ad straight away isn't refused as not
      // started.
      _initialized = true;
    }
    OnSdkInitializedEvent.Raise(MaxSdkConfiguration{keyed});
  });
}

bool LocalMaxNetwork::IsInitialized() const {
  std::lock_guard lock(_unitsMutex);
  return _initialized;
}

int LocalMaxNetwork::loadsRequested(const std::string& unit) const {
  std::lock_guard lock(_unitsMutex);
  int n = 0;
  // Keys look like "INTER/abc", so comparing their endings adds up a unit's loads over the
  // formats: two as INTER and one as REWARDED give 3.
  for (auto& [key, u] : _units)
    if (key.size() > unit.size() && key.compare(key.size() - unit.size(), unit.size(), unit) == 0)
      n += u.loads;
  return n;
}

void LocalMaxNetwork::Load(Format f, const std::string& unit) {
  AttachToWorld();
  MaxFullscreenEvents& events = EventsOf(f);
  std::optional<MaxErrorInfo> refused;
  {
    std::lock_guard lock(_unitsMutex);
    Unit& u = _units[Key(f, unit)];
    // Counted before the checks, so refused and ignored requests are included.
    ++u.loads;
    if (unit.empty())
      refused = MaxErrorInfo{AdErrorCode::InvalidAdUnitId, "The ad unit id is empty"};
    else if (!_initialized)
      refused = MaxErrorInfo{AdErrorCode::NotInitialized, "The SDK has not started"};
    else if (u.loading || u.loaded)
      return;  // one load at a time; a loaded ad stays until shown
    else
      u.loading = true;
  }
  if (refused) {
    // A refusal comes from the worker too, after the event delay instead of the load delay, so the
    // caller never hears it from inside Load.
    worker().Post(EventDelay(),
                  [&events, unit, error = *refused] { events.OnAdLoadFailedEvent.Raise(unit, error); });
    return;
  }
  AnswerLoad(f, unit, events.OnAdLoadedEvent, events.OnAdLoadFailedEvent);
}

void LocalMaxNetwork::AnswerLoad(Format f, const std::string& unit, SdkEvent<std::string, MaxAdInfo>& loaded,
                                 SdkEvent<std::string, MaxErrorInfo>& failed) {
  worker().Post(LoadDelay(), [this, f, unit, &loaded, &failed] {
    // The fill is drawn first, whatever else refuses the load: one draw a load keeps a seeded
    // network's answers the same from run to run.
    const bool filled = Filled(unit) && IsInitialized() && !unit.empty();
    {
      std::lock_guard lock(_unitsMutex);
      Unit& u = _units[Key(f, unit)];
      u.loading = false;
      u.loaded = filled;
    }
    if (filled)
      loaded.Raise(unit, Info(f, unit));
    else
      failed.Raise(unit, {AdErrorCode::NoFill, "No ad to show this time"});
  });
}

bool LocalMaxNetwork::Ready(Format f, const std::string& unit) const {
  std::lock_guard lock(_unitsMutex);
  auto it = _units.find(Key(f, unit));
  // A unit can load its next ad while the present one is showing, but isn't ready until that one
  // goes. An ad of another unit on screen makes every unit unready too.
  return it != _units.end() && it->second.loaded && !it->second.showing && !_fullscreenShowing;
}

void LocalMaxNetwork::Show(Format f, const std::string& unit) {
  AttachToWorld();
  MaxFullscreenEvents& events = EventsOf(f);
  // Taken once, so all events of this show carry the same revenue even if the settings change
  // meanwhile.
  const MaxAdInfo info = Info(f, unit);
  std::optional<MaxErrorInfo> refused;
  {
    // Check and claim happen under one lock, so two threads can't both take the screen. A refusal
    // leaves a loaded ad in place for a later Show.
    std::lock_guard lock(_unitsMutex);
    Unit& u = _units[Key(f, unit)];
    if (_fullscreenShowing)
      refused = MaxErrorInfo{AdErrorCode::FullscreenAdAlreadyShowing, "Another ad is on screen"};
    else if (!u.loaded)
      refused = MaxErrorInfo{AdErrorCode::FullscreenAdNotReady, "Nothing is loaded for the unit"};
    else
      u.loaded = false, u.showing = true, _fullscreenShowing = true;
  }
  if (refused) {
    worker().Post(EventDelay(), [&events, unit, info, error = *refused] {
      events.OnAdDisplayFailedEvent.Raise(unit, error, info);
    });
    return;
  }
  const bool rewarded = f == Format::Rewarded || f == Format::RewardedInterstitial;
  // Frees the unit and the screen as soon as the ad goes, ahead of the delayed last event, so a
  // handler of that event can show another ad.
  auto done = [this, f, unit] {
    std::lock_guard lock(_unitsMutex);
    _units[Key(f, unit)].showing = false;
    _fullscreenShowing = false;
  };
  const double delay = EventDelay();
  Present(
      rewarded,
      [this, &events, unit, info, delay] {
        worker().Post(delay, [&events, unit, info] {
          events.OnAdDisplayedEvent.Raise(unit, info);
          events.OnAdRevenuePaidEvent.Raise(unit, info);
        });
      },
      [this, &events, unit, info, delay, done] {
        done();
        worker().Post(delay, [this, &events, unit, info] {
          events.OnAdDisplayFailedEvent.Raise(
              unit, {AdErrorCode::AdDisplayFailed, "The ad could not be shown"}, info);
          ShowEnded();
        });
      },
      [this, &events, unit, info] {
        worker().Post(0, [&events, unit, info] { events.OnAdClickedEvent.Raise(unit, info); });
      },
      [this, &events, unit, info, delay, rewarded, done](bool watched) {
        done();
        worker().Post(delay, [this, &events, unit, info, rewarded, watched] {
          // The reward comes before hidden, so a client that settles up on hidden already knows of
          // it. An ad closed early raises hidden alone.
          if (rewarded && watched) events.OnAdReceivedRewardEvent.Raise(unit, MaxReward{"coins", 1}, info);
          events.OnAdHiddenEvent.Raise(unit, info);
          ShowEnded();
        });
      });
}

// Has none of Load's checks: each call starts another load, and an empty id, or an SDK still not
// started when the answer falls due, is reported as no fill.
void LocalMaxNetwork::CreateView(Format f, const std::string& unit) {
  AttachToWorld();
  MaxAdViewEvents& events = f == Format::Banner ? Banner : MRec;
  {
    std::lock_guard lock(_unitsMutex);
    Unit& u = _units[Key(f, unit)];
    ++u.loads;
    u.loading = true;
  }
  AnswerLoad(f, unit, events.OnAdLoadedEvent, events.OnAdLoadFailedEvent);
}

void LocalMaxNetwork::CreateBanner(const std::string& unit, MaxAdViewPosition) {
  CreateView(Format::Banner, unit);
}
void LocalMaxNetwork::SetBannerBackgroundColor(const std::string&, Color) {}
void LocalMaxNetwork::CreateMRec(const std::string& unit, MaxAdViewPosition) {
  CreateView(Format::MRec, unit);
}

// Only records the flag and raises nothing; called before CreateBanner, it makes the unit's record
// itself.
void LocalMaxNetwork::ShowBanner(const std::string& unit) {
  std::lock_guard lock(_unitsMutex);
  _units[Key(Format::Banner, unit)].visible = true;
}
void LocalMaxNetwork::HideBanner(const std::string& unit) {
  std::lock_guard lock(_unitsMutex);
  _units[Key(Format::Banner, unit)].visible = false;
}
void LocalMaxNetwork::ShowMRec(const std::string& unit) {
  std::lock_guard lock(_unitsMutex);
  _units[Key(Format::MRec, unit)].visible = true;
}
void LocalMaxNetwork::HideMRec(const std::string& unit) {
  std::lock_guard lock(_unitsMutex);
  _units[Key(Format::MRec, unit)].visible = false;
}

bool LocalMaxNetwork::IsBannerVisible(const std::string& unit) const { return Visible(Format::Banner, unit); }
bool LocalMaxNetwork::IsMRecVisible(const std::string& unit) const { return Visible(Format::MRec, unit); }

bool LocalMaxNetwork::Visible(Format f, const std::string& unit) const {
  std::lock_guard lock(_unitsMutex);
  // find rather than [], so asking about an unknown unit adds no record.
  auto it = _units.find(Key(f, unit));
  return it != _units.end() && it->second.visible;
}

}  // namespace engine
