// fuzz-sources: src/anim/State.cpp src/anim/StateCmd.cpp src/anim/StateCmdAnim.cpp
// fuzz-sources: src/anim/StateCmdRandom.cpp src/anim/StateCmdEnd.cpp src/anim/StateCmdNextTo.cpp
// fuzz-sources: src/services/PWHelper_Scene.cpp src/services/AppInfo.cpp engine/runtime/Random.cpp
// fuzz-sources: engine/runtime/Time.cpp engine/runtime/Log.cpp
// fuzz-links: brickloft_tagfile glm::glm
// Fuzzes skeleton-animation scripts (tag text): any script loads into states whose commands are
// numbered in order, and starting and running every state, hand-overs included, always comes back.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "anim/State.h"
#include "anim/StateCmdNextTo.h"
#include "engine/anim/SkeletalAnimator.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Random.h"
#include "tagfile/TagFile.h"

namespace {

void Fail(const char* what) {
    std::fprintf(stderr, "skelcontroller_fuzz: %s\n", what);
    std::abort();
}

/// Every animation exists, plays for a few frames and then completes.
class FakeSkeleton : public engine::SkeletalAnimator {
public:
    const engine::TrackEntry* setAnimation(int track, std::string_view, bool loop) override {
        if (track != 0) return nullptr;
        m_entry = engine::TrackEntry{{}, 0, loop, 0.0f, 0.05f, false};
        m_playing = true;
        return &m_entry;
    }
    const engine::TrackEntry* current(int track) const override {
        return track == 0 && m_playing ? &m_entry : nullptr;
    }
    void clearTrack(int) override { m_playing = false; }
    void step() { m_entry.trackTime += 1.0f / 60.0f; }

private:
    engine::TrackEntry m_entry;
    bool m_playing = false;
};

PW::State* find(const std::vector<std::unique_ptr<PW::State>>& states, const std::string& name) {
    for (const auto& s : states)
        if (s->m_sName == name) return s.get();
    return nullptr;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (engine::Log::setEnabled(false), true);
    (void)quiet;
    engine::Random::seed(size);
    PW::TagFile file;
    if (file.LoadFromData(std::string_view(reinterpret_cast<const char*>(data), size)) != 0) return 0;
    std::vector<std::unique_ptr<PW::State>> states;
    for (const auto& dir : file.GetRoot().GetDirs()) {
        auto state = std::make_unique<PW::State>();
        if (!state->Load(dir.get())) Fail("a directory did not load");
        for (std::size_t i = 0; i < state->m_cmds.size(); ++i)
            if (state->m_cmds[i]->GetCmdOrder() != static_cast<int>(i)) Fail("orders are not 0, 1, 2, ...");
        states.push_back(std::move(state));
    }
    // Run each state as the controller would, following hand-overs, for a bounded number of frames.
    FakeSkeleton skel;
    for (const auto& first : states) {
        PW::State* current = first.get();
        bool over = current->StartState(&skel);
        for (int frame = 0; frame < 200 && current; ++frame) {
            if (over) {
                PW::StateCmd* cmd = current->CurrCmd();
                current = cmd && cmd->IsStateNextToCmd()
                              ? find(states, static_cast<PW::StateCmdNextTo*>(cmd)->NextState())
                              : nullptr;
                if (current) current->StartState(&skel);
                over = false;
                continue;
            }
            skel.step();
            over = current->OnUpdate(&skel);
            if (current->CurrCmd() && !current->HasCmd(current->CurrCmd()))
                Fail("current command left its state");
        }
    }
    return 0;
}
