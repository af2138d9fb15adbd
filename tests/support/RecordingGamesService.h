// A games-service link that records the calls made to it.
#pragma once

#include <string>
#include <vector>

#include "core/GamesServiceLink.h"

namespace test {

// Installs itself as the link on construction and installs null on destruction; in between, calls
// made through the link land in `calls` as short strings in call order, a score as "submit:id=5".
class RecordingGamesService : public PW::GamesServiceLink {
public:
    std::vector<std::string> calls;
    RecordingGamesService() { Install(this); }
    ~RecordingGamesService() override { Install(nullptr); }
    void SetDefaultLeaderboardForUI(const std::string& id) override { calls.push_back("default:" + id); }
    void TrySilentSignIn() override { calls.push_back("silent"); }
    void SubmitLeaderboard(const std::string& id, int score) override {
        calls.push_back("submit:" + id + "=" + std::to_string(score));
    }
};

} // namespace test
