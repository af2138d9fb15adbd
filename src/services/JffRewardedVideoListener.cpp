// JffRewardedVideoListener: the report is accepted and dropped.
#include "services/JffRewardedVideoListener.h"

void JffRewardedVideoListener::OnRewarded(int /*nReward*/) {}
