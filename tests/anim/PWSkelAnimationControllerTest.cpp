// The skeleton-animation state machine run from tag text: loading, states, commands, hand-overs
// and the edge cases of its scripts.
#include <gtest/gtest.h>

#include <algorithm>

#include "SkelControllerHarness.h"
#include "anim/StateCmdAnim.h"
#include "anim/StateCmdEnd.h"
#include "anim/StateCmdNextTo.h"
#include "anim/StateCmdRandom.h"
#include "tagfile/TagFile.h"

namespace {

using anim_test::Harness;
using Names = std::vector<std::string>;

// Wraps state blocks in a controller script, which the tests feed to Harness. Harness loads it in
// its constructor, InitState starts a state at once, and frames(n) steps the world 1/60 s at a
// time. Results are read from what the skeleton recorded, from IsIdle and from the captured log.
// Time and the random source are global and are reset by each Harness, so a test that wants its
// own seed must set it after building one. The StateCmdLoading and State tests at the end skip the
// controller and load a State or command straight from a TagFile.
std::string script(const std::string& states) {
    return "CONTROLLER test\n{\nIGNORED line\n" + states + "}\n";
}

// Both ends of the range are 2, so the drawn time is exactly 2 s, or 120 frames. The checks at 118
// and 121 frames leave room for a frame of rounding on either side. Going idle does not clear the
// track.
TEST(PWSkelAnimationController, AnAnimationWithATimeLoopsForThatTimeThenTheControllerIdles) {
    Harness h(script("S\n{\nANIM a (2 2)\n}\n"));
    h.controller->InitState("S");
    ASSERT_EQ(h.names(), Names{"a"});
    EXPECT_TRUE(h.skel->played[0].loop) << "a positive time loops";
    h.frames(118);
    EXPECT_FALSE(h.controller->IsIdle());
    h.frames(3);
    EXPECT_TRUE(h.controller->IsIdle()) << "two seconds of frames later";
    ASSERT_NE(h.skel->current(0), nullptr);
    EXPECT_EQ(h.skel->current(0)->animation, "a") << "the animation stays set";
}

TEST(PWSkelAnimationController, AnimationsWithoutATimePlayOnceInTurnThenHandOverInTheFrameTheLastCompletes) {
    Harness h(script("S\n{\nANIM a\nANIM b\nNEXT_STATE - X\n}\nX\n{\nANIM x (5 5)\n}\n"));
    h.controller->InitState("S");
    std::uint64_t bCompleteSeen = 0;
    // The cap of 120 frames only stops a failing run from hanging: a and b together last 0.75 s,
    // about 45 frames.
    for (int i = 0; i < 120 && h.controller->m_sLastState != "X"; ++i) {
        h.frames(1);
        const engine::TrackEntry* e = h.skel->current(0);
        // Looked at after the frame has run, so this is the frame in which b reached its end. The
        // controller can react in the next frame at the earliest, hence the + 1 expected below.
        if (!bCompleteSeen && e && e->animation == "b" && e->isComplete())
            bCompleteSeen = engine::Time::frameCount();
    }
    ASSERT_EQ(h.names(), (Names{"a", "b", "x"}));
    EXPECT_FALSE(h.skel->played[0].loop);
    EXPECT_FALSE(h.skel->played[1].loop);
    EXPECT_EQ(h.skel->played[2].frame, bCompleteSeen + 1)
        << "x starts in the first update that finds b complete";
    EXPECT_GE(h.skel->played[1].frame - h.skel->played[0].frame, 30u) << "a played its half second";
}

struct PlayTimeCase {
    const char* name;
    const char* pair; ///< the ANIM line's time argument ("" for none)
    bool loops;
    // Counted between the two setAnimation calls. Playing once takes 0.5 s * 60 = 30 frames plus
    // one for the update that finds the end, giving 31; a looping time of 0.1 s gives 6 and 1 s
    // gives 60.
    int frames; ///< frames "a" plays before "b" is set
};

void PrintTo(const PlayTimeCase& c, std::ostream* os) {
    *os << c.name;
}

class PlayTime : public ::testing::TestWithParam<PlayTimeCase> {};

/// "a" is 0.5 s long. A time above 0 loops it for that time; none, or 0 or less, plays it once to
/// its end, however the time was written.
TEST_P(PlayTime, DecidesBetweenLoopingForTheTimeAndPlayingOnceToTheEnd) {
    const PlayTimeCase& c = GetParam();
    Harness h(script(std::string("S\n{\nANIM a ") + c.pair + "\nANIM b (5 5)\n}\n"));
    h.controller->InitState("S");
    ASSERT_EQ(h.names(), Names{"a"});
    EXPECT_EQ(h.skel->played[0].loop, c.loops);
    // Stops as soon as b is set; 120 frames is well above the longest case of 60.
    for (int i = 0; i < 120 && h.names().size() < 2; ++i)
        h.frames(1);
    ASSERT_EQ(h.names(), (Names{"a", "b"}));
    const int frames = static_cast<int>(h.skel->played[1].frame - h.skel->played[0].frame);
    EXPECT_NEAR(frames, c.frames, 1);
}

// In the Negative case any time drawn from the range is below 0. The Unreadable case ends up the
// same way, because a pair that cannot be read becomes (-1, -1). The last two cases cut the 0.5 s
// animation short and repeat it, so the length of a is shown not to matter once a time is given.
INSTANTIATE_TEST_SUITE_P(Times, PlayTime,
                         ::testing::Values(PlayTimeCase{"NoTime", "", false, 31},
                                           PlayTimeCase{"ZeroZero", "(0 0)", false, 31},
                                           PlayTimeCase{"Negative", "(-2 -1)", false, 31},
                                           PlayTimeCase{"Unreadable", "(x y)", false, 31},
                                           PlayTimeCase{"ATenthOfASecond", "(0.1 0.1)", true, 6},
                                           PlayTimeCase{"LongerThanTheAnimation", "(1 1)", true, 60}),
                         [](const auto& info) { return std::string(info.param.name); });

// b names order 0 and so returns to a. One round lasts 0.75 s, so 600 frames hold roughly a dozen
// rounds; asking for 10 names leaves plenty of room.
TEST(PWSkelAnimationController, AContinuationBackToTheFirstCommandCyclesForever) {
    // The last command ends its state whatever it names, so the continuation sits before it.
    Harness h(script("S\n{\nANIM a\nANIM b (0 0) 0\nANIM never\n}\n"));
    h.controller->InitState("S");
    h.frames(600);
    EXPECT_FALSE(h.controller->IsIdle());
    const Names names = h.names();
    ASSERT_GE(names.size(), 10u);
    for (std::size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(names[i], i % 2 == 0 ? "a" : "b") << i;
}

// Orders count from 0 and include the random command itself, so 1 and 2 are a and b, while c has
// order 3. InitState draws and plays at once, which is why no frames are needed between the 2000
// starts.
TEST(PWSkelAnimationController, ARandomCommandChoosesOnlyAmongItsOrdersAboutEvenly) {
    Harness h(script("S\n{\nANIM_RANDOM 1 2\nANIM a\nANIM b\nANIM c\n}\n"));
    // Has to follow the Harness, whose constructor seeds with 1.
    engine::Random::seed(77);
    int a = 0, b = 0;
    for (int i = 0; i < 2000; ++i) {
        h.skel->played.clear();
        h.controller->InitState("S");
        ASSERT_EQ(h.skel->played.size(), 1u);
        a += h.skel->played[0].name == "a" ? 1 : 0;
        b += h.skel->played[0].name == "b" ? 1 : 0;
    }
    EXPECT_EQ(a + b, 2000) << "c is never chosen";
    // For 2000 even draws the standard deviation of the share is about 0.011, so 0.04 is a wide
    // margin, and the fixed seed makes the result repeatable.
    EXPECT_NEAR(a / 2000.0, 0.5, 0.04);
}

// The orders are 0 a, 1 the random command, 2 b and 3 never. The draw goes to a or b; a runs on
// into order 1 and b names it, so each animation is followed by a new draw. The unused last line
// keeps b from being the last command, which would end the state.
TEST(PWSkelAnimationController, ARandomListWithOrderZeroMayChooseTheFirstCommand) {
    Harness h(script("S\n{\nANIM a\nANIM_RANDOM 0 2\nANIM b (0 0) 1\nANIM never\n}\n"));
    engine::Random::seed(3);
    h.controller->InitState("S");
    h.frames(60 * 20);
    const Names names = h.names();
    int againA = 0, toB = 0;
    // Skips the first name, since that a comes from the start of the state and not from a draw.
    for (std::size_t i = 1; i < names.size(); ++i) {
        againA += names[i] == "a" ? 1 : 0;
        toB += names[i] == "b" ? 1 : 0;
    }
    EXPECT_GT(againA, 3);
    EXPECT_GT(toB, 3);
}

// Reading stops at "first", which is not an integer, so the 2 after it is never taken and the list
// stays empty. The state then goes on to order 1, which is a, rather than ending.
TEST(PWSkelAnimationController, ARandomCommandWithoutCandidatesContinuesWithTheNextCommand) {
    Harness h(script("S\n{\nANIM_RANDOM first 2\nANIM a\nANIM b\n}\n"));
    h.controller->InitState("S");
    EXPECT_EQ(h.names(), Names{"a"});
    EXPECT_FALSE(h.controller->IsIdle());
}

// Idle here means that the controller has nothing more to run, while fin goes on looping on the
// skeleton. The hand-over in NEXT is not followed when it is the first command: had it been, LAST
// would have started again and fin would be recorded twice. The state's name is still stored in
// m_sLastState.
TEST(PWSkelAnimationController, AStateThatBeginsWithAFinalAnimationOrAHandOverLeavesItIdle) {
    Harness h(script("LAST\n{\nANIM_LAST fin TRUE\nANIM a\n}\nNEXT\n{\nNEXT_STATE - LAST\nANIM a\n}\n"));
    h.controller->InitState("LAST");
    EXPECT_TRUE(h.controller->IsIdle());
    ASSERT_EQ(h.names(), Names{"fin"});
    EXPECT_TRUE(h.skel->played[0].loop);
    h.controller->InitState("NEXT");
    EXPECT_TRUE(h.controller->IsIdle());
    EXPECT_EQ(h.names(), Names{"fin"}) << "a first NEXT_STATE plays nothing";
    EXPECT_EQ(h.controller->m_sLastState, "NEXT");
}

// The line inside EMPTY is no known command, so the state has nothing to run. Both starts must be
// harmless and set no animation.
TEST(PWSkelAnimationController, AStateNoScriptHasOrOneWithoutCommandsLeavesItIdle) {
    Harness h(script("EMPTY\n{\nNOTHING here\n}\n"));
    h.controller->InitState("MISSING");
    EXPECT_TRUE(h.controller->IsIdle());
    h.controller->InitState("EMPTY");
    EXPECT_TRUE(h.controller->IsIdle());
    EXPECT_TRUE(h.names().empty());
}

// The second block is loaded and kept in m_states, but the lookup by name returns the first match,
// so it cannot be reached by name.
TEST(PWSkelAnimationController, OfTwoStatesWithOneNameOnlyTheFirstIsStarted) {
    Harness h(script("S\n{\nANIM a\n}\nS\n{\nANIM b\n}\n"));
    ASSERT_EQ(h.controller->m_states.size(), 2u);
    h.controller->InitState("S");
    EXPECT_EQ(h.names(), Names{"a"});
    EXPECT_EQ(h.controller->GetState("S"), h.controller->m_states[0].get());
}

// FOO and SOUND are no commands here and the bare ANIM lacks its name, so a, b and c get orders 0,
// 1 and 2. If skipped lines were counted, the 2 named by a would not lead to c. The 0 named by c
// has no effect because c is last. The 60 frames cover 0.5 s of a and 0.2 s of c.
TEST(PWSkelAnimationController, LinesThatAreNoCommandsOrFailToLoadTakeNoOrderNumber) {
    Harness h(script("S\n{\nANIM a (0 0) 2\nFOO bar\nANIM\nSOUND x\nANIM b\nANIM c (0 0) 0\n}\n"));
    const PW::State* s = h.controller->GetState("S");
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->m_cmds.size(), 3u);
    EXPECT_EQ(s->GetCmd(2), s->m_cmds[2].get());
    h.controller->InitState("S");
    h.frames(60);
    EXPECT_EQ(h.names(), (Names{"a", "c"})) << "order 2 is c: the skipped lines took none";
    EXPECT_TRUE(h.controller->IsIdle()) << "the last command ends the state, whatever it names";
}

// a lasts 30 frames and its end is found by a later update, so the state is still running after 31
// frames and over by 33.
TEST(PWSkelAnimationController, AStateEndingWithAnAnimationEndsWhenItFinishes) {
    Harness h(script("S\n{\nANIM a\n}\n"));
    h.controller->InitState("S");
    h.frames(31);
    EXPECT_FALSE(h.controller->IsIdle());
    h.frames(2);
    EXPECT_TRUE(h.controller->IsIdle());
}

// An order that does not exist is not replaced by the next command: b is never set, although it
// follows a.
TEST(PWSkelAnimationController, AContinuationToAMissingOrderEndsTheState) {
    Harness h(script("S\n{\nANIM a (0 0) 9\nANIM b\n}\n"));
    h.controller->InitState("S");
    h.frames(40);
    EXPECT_TRUE(h.controller->IsIdle());
    EXPECT_EQ(h.names(), Names{"a"});
}

TEST(PWSkelAnimationController, AHandOverToAMissingStateLeavesItIdle) {
    Harness h(script("S\n{\nANIM a\nNEXT_STATE - NOWHERE\n}\n"));
    h.controller->InitState("S");
    h.frames(40);
    EXPECT_TRUE(h.controller->IsIdle());
}

// Such states would draw without end, so loading drops them. SELF names itself; in PAIR orders 0
// and 1 name each other and a is out of reach. TAIL is refused even though it starts with a,
// because its orders 1 and 2 lead nowhere else. KEPT may draw itself again but can also reach b,
// and one way out is enough.
TEST(PWSkelAnimationController, StatesWhoseRandomCommandsCanOnlyChooseEachOtherAreRefusedAtLoad) {
    Harness h(script("SELF\n{\nANIM_RANDOM 0\n}\n"
                     "PAIR\n{\nANIM_RANDOM 1\nANIM_RANDOM 0\nANIM a\n}\n"
                     "TAIL\n{\nANIM a\nANIM_RANDOM 2\nANIM_RANDOM 1 2\n}\n"
                     "KEPT\n{\nANIM_RANDOM 0 1\nANIM b\n}\n"));
    // The constructor has already loaded the script and logged its warnings. Clearing the log and
    // loading again lets the count below be exactly one for each refused state.
    h.log.clear();
    h.controller->LoadController();
    for (const char* refused : {"SELF", "PAIR", "TAIL"}) {
        EXPECT_EQ(h.controller->GetState(refused), nullptr) << refused;
        bool warned = false;
        for (const engine::LogLine& line : h.log.lines())
            warned =
                warned || (line.level == engine::LogLevel::Warning &&
                           line.text.find(std::string("state ") + refused + " refused") != std::string::npos);
        EXPECT_TRUE(warned) << refused;
    }
    EXPECT_EQ(h.log.count(engine::LogLevel::Warning), 3u);
    // A refused state behaves like one that the script does not have.
    h.controller->InitState("PAIR");
    EXPECT_TRUE(h.controller->IsIdle());
    EXPECT_TRUE(h.names().empty());
    h.controller->InitState("KEPT");
    EXPECT_EQ(h.names(), Names{"b"}) << "a chain that may repeat is kept";
}

struct RandomChainCase {
    const char* name;
    const char* state;
    // The animations that a start may end up playing, whichever way the draws go.
    std::vector<std::string> reachable;
};

void PrintTo(const RandomChainCase& c, std::ostream* os) {
    *os << c.name;
}

class RandomChains : public ::testing::TestWithParam<RandomChainCase> {};

/// A random command may choose itself or another random command; drawing goes on until it reaches
/// a command that plays, however often the draw repeats.
TEST_P(RandomChains, AlwaysReachACommandThatPlays) {
    const RandomChainCase& c = GetParam();
    Harness h(script(std::string("S\n{\n") + c.state + "}\n"));
    ASSERT_NE(h.controller->GetState("S"), nullptr);
    engine::Random::seed(11);
    // Many starts make long runs of repeats likely: with an even choice between itself and a, ten
    // repeats in a row come up about once in 1024 starts.
    for (int i = 0; i < 2000; ++i) {
        h.skel->played.clear();
        h.controller->InitState("S");
        ASSERT_FALSE(h.controller->IsIdle()) << "start " << i;
        ASSERT_EQ(h.skel->played.size(), 1u) << "start " << i;
        EXPECT_NE(std::find(c.reachable.begin(), c.reachable.end(), h.skel->played[0].name),
                  c.reachable.end())
            << h.skel->played[0].name;
    }
    // Shows that no start was cut off and that the state was not refused at load.
    EXPECT_EQ(h.log.count(engine::LogLevel::Warning), 0u);
}

// In the last case order 7 does not exist, so drawing it continues with the command after the
// random one, which is a, and drawing 0 repeats the draw.
INSTANTIATE_TEST_SUITE_P(
    Scripts, RandomChains,
    ::testing::Values(RandomChainCase{"ItselfOrAnAnimation", "ANIM_RANDOM 0 1\nANIM a\n", {"a"}},
                      RandomChainCase{"ItselfOrOneOfTwo", "ANIM_RANDOM 0 1 2\nANIM a\nANIM b\n", {"a", "b"}},
                      RandomChainCase{
                          "TwoRandomsInARing", "ANIM_RANDOM 1 2\nANIM_RANDOM 0 2\nANIM a\n", {"a"}},
                      RandomChainCase{"AMissingOrderFallsThrough", "ANIM_RANDOM 0 7\nANIM a\n", {"a"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Neither state has a command that takes time, so the hand-overs would go round for ever inside
// one InitState call. The random command comes first because a NEXT_STATE in first place is not
// followed. The cut-off must log one warning, not one per round.
TEST(PWSkelAnimationController, StatesThatOnlyHandOverToEachOtherAreCutOffWithAWarning) {
    Harness h(script("A\n{\nANIM_RANDOM 1\nNEXT_STATE - B\n}\nB\n{\nANIM_RANDOM 1\nNEXT_STATE - A\n}\n"));
    h.controller->InitState("A");
    EXPECT_TRUE(h.controller->IsIdle());
    EXPECT_EQ(h.log.count(engine::LogLevel::Warning), 1u);
}

TEST(PWSkelAnimationController, AMissingOrBrokenScriptGivesNoStates) {
    Harness none(script(""));
    none.controller->m_controllerText = nullptr;
    none.controller->LoadController();
    EXPECT_TRUE(none.controller->m_states.empty());
    none.controller->InitState("S");
    EXPECT_TRUE(none.controller->IsIdle());
    Harness broken("no braces at all");
    EXPECT_TRUE(broken.controller->m_states.empty());
}

// h.skel is null here, so names(), which reads through it, must not be called. The state does
// start, and its two commands are over within three frames.
TEST(PWSkelAnimationController, WithoutASkeletonNothingPlaysAndEveryCommandFinishesAtOnce) {
    Harness h(script("S\n{\nANIM a\nANIM b\n}\n"), false);
    h.controller->InitState("S");
    EXPECT_FALSE(h.controller->IsIdle());
    h.frames(3);
    EXPECT_TRUE(h.controller->IsIdle());
}

// --- loading one line ---------------------------------------------------------------------------

PW::State loadState(const std::string& body) {
    PW::TagFile f;
    const std::string text = "S\n{\n" + body + "\n}\n";
    // EXPECT and not ASSERT, because the ASSERT macros return without a value and so need a void
    // function. LoadFromData gives 0 on success.
    EXPECT_EQ(f.LoadFromData(text), 0);
    PW::State s;
    s.Load(&f.GetRoot());
    // The TagFile ends with this function, while the tests go on reading names and values from the
    // returned state.
    return s;
}

// In the second line x stands where the pair belongs and y where the continuation belongs. Neither
// can be read, yet the command still loads, with -1 in their place.
TEST(StateCmdLoading, AnAnimLineTakesItsNamePairAndContinuation) {
    const PW::State s = loadState("ANIM walk (1.5 3) 4\nANIM run x y\nANIM jump [2 1]");
    ASSERT_EQ(s.m_cmds.size(), 3u);
    const auto* walk = dynamic_cast<const PW::StateCmdAnim*>(s.m_cmds[0].get());
    ASSERT_NE(walk, nullptr);
    EXPECT_EQ(walk->GetAnim(), "walk");
    EXPECT_EQ(walk->GetRandomRangeValue(), engine::Vec2(1.5f, 3));
    EXPECT_EQ(walk->GetNextID(), 4);
    const auto* run = dynamic_cast<const PW::StateCmdAnim*>(s.m_cmds[1].get());
    EXPECT_EQ(run->GetRandomRangeValue(), engine::Vec2(-1, -1)) << "an unreadable pair";
    EXPECT_EQ(run->GetNextID(), -1) << "a non-integer continuation";
    EXPECT_EQ(run->GetCmdOrder(), 1);
}

// The x ends the list, so the 2 after it is lost and the remaining places stay -1. The second line
// names seven orders for five places; 5 and 6 are dropped.
TEST(StateCmdLoading, ARandomLineReadsOrdersUpToTheFirstThatIsNotAnInteger) {
    const PW::State s = loadState("ANIM_RANDOM 3 1 x 2\nANIM_RANDOM 0 1 2 3 4 5 6");
    const auto* r = dynamic_cast<const PW::StateCmdRandom*>(s.m_cmds[0].get());
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->m_nCmdID, PW::ANIM_RANDDOM);
    EXPECT_EQ(r->m_nRandomAnims, (std::array<int, 5>{3, 1, -1, -1, -1}));
    EXPECT_EQ(r->CandidateCount(), 2);
    const auto* full = dynamic_cast<const PW::StateCmdRandom*>(s.m_cmds[1].get());
    EXPECT_EQ(full->m_nRandomAnims, (std::array<int, 5>{0, 1, 2, 3, 4}));
}

// Three of the five lines load: ANIM_LAST without a name and NEXT_STATE with a single argument are
// left out. A loop flag that is not understood counts as no. The target state is the second
// argument of NEXT_STATE, which is why the scripts write a dash first.
TEST(StateCmdLoading, FinalAnimationsAndHandOversNeedTheirArguments) {
    const PW::State s = loadState(
        "ANIM_LAST end YES\nANIM_LAST end2 maybe\nANIM_LAST\nNEXT_STATE onlyone\nNEXT_STATE - IDLE");
    ASSERT_EQ(s.m_cmds.size(), 3u);
    const auto* end = dynamic_cast<const PW::StateCmdEnd*>(s.m_cmds[0].get());
    ASSERT_NE(end, nullptr);
    EXPECT_TRUE(end->IsLoop());
    EXPECT_FALSE(dynamic_cast<const PW::StateCmdEnd*>(s.m_cmds[1].get())->IsLoop());
    const auto* next = dynamic_cast<const PW::StateCmdNextTo*>(s.m_cmds[2].get());
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->NextState(), "IDLE");
    EXPECT_TRUE(next->IsStateNextToCmd());
}

// In this form each value has a line of its own inside a block. A block with nothing but the ANIM
// line is refused.
TEST(StateCmdLoading, TheDirectoryFormReadsSoundTimeNameAndContinuation) {
    PW::TagFile f;
    ASSERT_EQ(f.LoadFromData("C\n{\nSOUND step\nTIME (1 2)\nANIM walk\nNEXT_ID 3\n}\n"), 0);
    PW::StateCmdAnim anim;
    EXPECT_TRUE(anim.LoadFromTagDir(&f.GetRoot()));
    EXPECT_EQ(anim.m_sSoundID, "step");
    EXPECT_EQ(anim.GetAnim(), "walk");
    EXPECT_EQ(anim.GetNextID(), 3);
    PW::StateCmdRandom random;
    EXPECT_FALSE(random.LoadFromTagDir(&f.GetRoot())) << "the random command's form reports failure";
    PW::TagFile noTime;
    ASSERT_EQ(noTime.LoadFromData("C\n{\nANIM walk\n}\n"), 0);
    PW::StateCmdAnim missing;
    EXPECT_FALSE(missing.LoadFromTagDir(&noTime.GetRoot()));
}

// The two directions differ: after the last command comes the first, but before the first there is
// none. A command from elsewhere gives the first command going forward and null going back, and a
// null command gives null.
TEST(State, NextWrapsToTheFirstAndPreviousStopsAtIt) {
    const PW::State s = loadState("ANIM a\nANIM b\nANIM c");
    PW::StateCmd* a = s.m_cmds[0].get();
    PW::StateCmd* c = s.m_cmds[2].get();
    PW::StateCmdAnim stranger;
    EXPECT_EQ(s.GetNextCmd(c), a);
    EXPECT_EQ(s.GetNextCmd(&stranger), a);
    EXPECT_EQ(s.GetNextCmd(nullptr), nullptr);
    EXPECT_EQ(s.GetPrevCmd(a), nullptr);
    EXPECT_EQ(s.GetPrevCmd(c), s.m_cmds[1].get());
    EXPECT_EQ(s.GetPrevCmd(&stranger), nullptr);
    EXPECT_TRUE(s.IsCmdFirstOfState(a));
    EXPECT_TRUE(s.IsCmdEndOfState(c));
    EXPECT_FALSE(s.HasCmd(&stranger));
    EXPECT_FALSE(PW::State().Load(nullptr));
}

} // namespace
