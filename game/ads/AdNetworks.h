// The two ad SDKs the game talks to: the mediation SDK and the app-open network. By default they
// are our local networks, made on first use with the "ads" → "network" settings of
// data/app_config.json and any `--ads` options; tests put their own in with Use.
#pragma once

#include <string>

#include "platform/AdmobSdk.h"
#include "platform/LocalAdmobNetwork.h"
#include "platform/LocalMaxNetwork.h"
#include "platform/MaxSdk.h"

class AdNetworks {
 public:
  static engine::MaxSdk& Max();
  static engine::AdmobSdk& Admob();
  // Not owned; nullptr goes back to the local network.
  static void Use(engine::MaxSdk* max, engine::AdmobSdk* admob);

  // The local networks, made on first use.
  static engine::LocalMaxNetwork& LocalMax();
  static engine::LocalAdmobNetwork& LocalAdmob();

  // "fill=0.8,latency=1.5" over the configuration, for networks made from now on and those that
  // live. Throws std::invalid_argument naming the bad part; nothing changes then.
  static void SetOptions(const std::string& options);
  // The settings a local network is made with: the configuration's, then the options.
  static engine::AdNetworkSettings Settings();
  // Headless runs: every shown ad plays a scripted answer (none left: it fails).
  static void SetScripted(bool scripted);
};
