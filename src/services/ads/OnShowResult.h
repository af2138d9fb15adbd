// How both ad-network adapters tell the ad policy whether a full-screen ad it asked for went on screen.
#pragma once

#include <functional>

/// true: the network reports the ad on screen. false: the show was refused (another ad is up,
/// nowhere to show it, no connection) and nothing more follows for it.
using OnShowResult = std::function<void(bool opened)>;
