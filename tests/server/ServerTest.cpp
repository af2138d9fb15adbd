// brickloft-server as a process on loopback: players, proven and refused scores, boards, limits,
// the shared store on a real redis-server, and what survives a kill.
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <fstream>
#include <map>
#include <mutex>
#include <regex>
#include <set>
#include <sys/stat.h>
#include <thread>
#include <tuple>

#include "promo/PWCrossPromotionHandler.h"
#include "promo/PromoTestKit.h"
#include "server/ServerKit.h"
#include "services/HRemoteCfg.h"
#include "support/LoopbackServer.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace server_kit;

// Gives each test a folder named after it, so tests running side by side do not meet, and removes
// it afterwards. The folder is only named here: ServerProcess creates it, and a test that writes
// files before starting a server creates it itself. `data` is built from `dir` and has to be
// declared after it.
class Server : public ::testing::Test {
protected:
    void TearDown() override { fs::remove_all(dir); }

    fs::path dir =
        fs::path(::testing::TempDir()) /
        (std::string("brickloft_server_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::path data = dir / "data";
};

/// Replaces the first match of `pattern` in `text`.
std::string edited(const std::string& text, const std::string& pattern, const std::string& with) {
    // Text without a match comes back unchanged, so a caller that depends on the edit checks that
    // something changed.
    return std::regex_replace(text, std::regex(pattern), with, std::regex_constants::format_first_only);
}

TEST_F(Server, PlayersGetAToken_NamesOutsideTheRuleAreRefused) {
    // Every case is a request to create a player, so the hourly limit is raised well above their
    // number.
    ServerProcess s(dir, "server", {"--data", data.string(), "--players-per-hour", "1000"});
    ASSERT_TRUE(s.ready()) << s.process().err();
    auto c = s.client();
    struct Case {
        std::string body;
        int status;
    };
    const std::vector<Case> cases{
        {R"({"name":"Ada"})", 201},
        {R"({"name":"Bob_the-2nd"})", 201},
        {R"({"name":"a b c"})", 201},
        {R"({"name":"Bobby-DROP_TABLE"})", 201},
        {R"({"name":"ab"})", 400},
        {R"({"name":"seventeen chars!!"})", 400},
        {R"({"name":"<script>x</script>"})", 400},
        {R"({"name":"Robert'); DROP TABLE players;--"})", 400},
        {R"({"name":"J\u00f6rg"})", 400},
        {R"({"name":"tab\there"})", 400},
        {R"({"name":" lead"})", 400},
        {R"({"name":"nul\u0000byte"})", 400},
        {R"({"name":42})", 400},
        {R"({"nom":"Ada"})", 400},
        {R"(["Ada"])", 400},
        {R"(not json)", 400},
        {std::string(100, '[') + std::string(100, ']'), 400},
    };
    std::set<std::string> tokens;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.body);
        const Reply r = post(*c, "/v1/players", k.body);
        EXPECT_EQ(r.status, k.status) << r.text;
        if (r.status == 201) {
            const std::string token = r.body.value("token", "");
            EXPECT_EQ(token.size(), 43u);
            EXPECT_TRUE(tokens.insert(token).second) << "tokens are never given twice";
            // Both sides are compared after JSON decoding, so a name that was trimmed or altered
            // on the way would show.
            EXPECT_EQ(r.body["name"], nlohmann::json::parse(k.body)["name"]) << "stored as given";
        } else {
            EXPECT_TRUE(r.body.contains("error")) << r.text;
        }
    }
    // The tokens are kept only as hashes: none of them is in the store's file or the logs.
    std::ifstream file(data / "leaderboard.sqlite3", std::ios::binary);
    // The file is read raw while the server is running. Recent writes may still be in the
    // write-ahead log only, so that is searched as well; a log that does not exist reads as empty.
    const std::string stored((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::ifstream wal(data / "leaderboard.sqlite3-wal", std::ios::binary);
    const std::string log((std::istreambuf_iterator<char>(wal)), std::istreambuf_iterator<char>());
    for (const std::string& token : tokens) {
        EXPECT_EQ(stored.find(token), std::string::npos);
        EXPECT_EQ(log.find(token), std::string::npos);
        EXPECT_EQ(s.process().out().find(token), std::string::npos);
        EXPECT_EQ(s.process().err().find(token), std::string::npos);
    }
}

// Sends one genuine recording and ten variations of it, then checks that the board and the
// counters know only the genuine one.
TEST_F(Server, AnHonestSessionIsRanked_TamperedTruncatedHugeAndForeignOnesAreRefused) {
    const Session& session = tappedSession();
    ASSERT_EQ(session.endedRuns.size(), 1u) << "the first run ended";
    ASSERT_GT(session.endedRuns[0], 0);
    ASSERT_TRUE(session.going) << "the second run was still going";
    // If both runs had the same score, the row "the run still going" below would be an honest
    // claim and its refusal could not be expected.
    ASSERT_NE(session.goingScore, session.endedRuns[0]);
    // The replay limit lies below the 70000 bytes the "huge" row appends, and the score limit
    // above the number of rows, so no row is refused for its rate.
    ServerProcess s(dir, "server",
                    {"--data", data.string(), "--max-replay-bytes", "65536", "--scores-per-minute", "1000"});
    ASSERT_TRUE(s.ready()) << s.process().err();
    auto c = s.client();
    const std::string token = newPlayer(*c, "Honest Abe");
    const std::string& replay = session.replay;
    const long long score = session.endedRuns[0];
    // The second tap (the first drop) moved by a frame: the tower differs from the recording.
    const std::string movedTap = std::regex_replace(replay, std::regex(R"(\n200 (down|up))"), "\n201 $1");
    ASSERT_NE(movedTap, replay);
    struct Case {
        const char* what;
        long long score;
        std::string replay;
        int status;
        const char* reason; ///< in the error
    };
    // A claim has to match an ended run exactly, so a score one too low is refused like one too
    // high. The honest row comes last: all refusals happen while the board is still empty.
    const std::vector<Case> cases{
        {"score raised", score + 1, replay, 422, "no run of this session ended with"},
        {"the run still going", session.goingScore, replay, 422, "its runs ended with"},
        {"score lowered", score - 1, replay, 422, "its runs ended with"},
        {"events edited", score, movedTap, 422, "does not play as recorded"},
        {"another build", score, edited(replay, "\nbuild [^\n]*", "\nbuild 0.0.9"), 422,
         "recorded by brickloft 0.0.9"},
        {"truncated", score, replay.substr(0, replay.size() / 2), 422, "cannot be read"},
        {"empty", score, "", 422, "cannot be read"},
        {"played by the bot", score, edited(replay, "option autoplay 0", "option autoplay 1"), 422,
         "autoplay bot"},
        {"slowed down", score, edited(replay, "\nstep [^\n]*", "\nstep 0.001"), 422, "60 a second"},
        {"huge", score, replay + std::string(70000, '#'), 413, "larger than"},
        {"honest", score, replay, 200, ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const Reply r = post(*c, "/v1/scores", scoreBody(kBoard, k.score, k.replay), token);
        EXPECT_EQ(r.status, k.status) << r.text;
        // 422 is the verdict on a replay and says so in the body. The oversized one gets 413 and
        // is not expected to carry a verdict.
        if (k.status == 422) {
            EXPECT_EQ(r.body["verified"], false);
        }
        if (k.status != 200) {
            EXPECT_NE(r.body.value("error", "").find(k.reason), std::string::npos) << r.text;
        }
    }
    const Reply top = get(*c, std::string("/v1/boards/") + kBoard + "/top");
    ASSERT_EQ(top.status, 200) << top.text;
    // One entry after eleven submissions: the refused ones left nothing behind.
    EXPECT_EQ(top.body["total"], 1);
    EXPECT_EQ(top.body["entries"][0]["name"], "Honest Abe");
    EXPECT_EQ(top.body["entries"][0]["score"], score);
    const std::string metrics = get(*c, "/metrics").text;
    // The count of proven replays is checked exactly; for the refused ones it is enough that the
    // counter is there.
    EXPECT_NE(metrics.find("brickloft_verifications_total{outcome=\"proven\"} 1"), std::string::npos)
        << metrics;
    EXPECT_NE(metrics.find("brickloft_verifications_total{outcome=\"refused\"}"), std::string::npos);
}

/// A session that fetched remote configuration and the promotion brings their answers: the server
/// plays it on those, and reaches nothing itself, whatever addresses the replay names.
TEST_F(Server, ASessionThatFetchedIsProvenOnTheAnswersItBrings_TheServerReachesNothing) {
    test::LoopbackServer outside;
    outside.text("/config.json", R"({"VIDEO_REWARDED_COINS": 90, "ads_i_max": 2})");
    promotest::serveSample(outside);
    CommandLine options;
    options.remoteConfig = outside.url("/config.json");
    options.promoUrl = outside.url("");
    // The taps wait until both fetches are over: the configuration is no longer pending, and the
    // promotion exists, has finished and is not fetching again. The instance is checked for null
    // because it may not have been created yet.
    const Session session = recordTappedSession(options, [] {
        const PW::PWCrossPromotionHandler* promotion = PW::PWCrossPromotionHandler::Instance();
        return !HRemoteCfg::IsPending && promotion && promotion->m_finished && !promotion->IsFetching();
    });
    ASSERT_EQ(session.endedRuns.size(), 1u);
    // These counts show that the recording really went to the network. Without that, a server that
    // fetches nothing would prove little.
    ASSERT_EQ(outside.hits("/config.json"), 1);
    ASSERT_EQ(promotest::pictureHits(outside), 3) << "the list and every picture were fetched";
    ASSERT_NE(session.replay.find(" answer 4 ok 200 "), std::string::npos) << "the answers are recorded";

    // The same session naming a FIFO (opened, it would hold the worker until it is given up) and
    // a host that counts what reaches it.
    test::LoopbackServer elsewhere;
    const fs::path fifo = dir / "config.fifo";
    // No server has run yet, so the folder for the FIFO has to be made here.
    fs::create_directories(dir);
    // Opening a FIFO for reading blocks until someone opens it for writing, and nobody does here.
    // A server that followed the name would hang instead of answering.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::string renamed =
        edited(session.replay, "option remote-config [^\n]*", "option remote-config file://" + fifo.string());
    renamed = edited(renamed, "option promo-url [^\n]*", "option promo-url " + elsewhere.url("/promo"));
    ASSERT_NE(renamed, session.replay);

    ServerProcess s(dir, "server", {"--data", data.string()});
    ASSERT_TRUE(s.ready()) << s.process().err();
    auto c = s.client();
    const std::string token = newPlayer(*c, "Fetcher");
    // The recording itself already made requests to this host, so only those added from here on
    // count.
    const int before = outside.requests();
    // Both replays claim the same score from the same player. The second cannot raise the best but
    // still has to be verified, since 200 is the answer to a proven score and not only to a new
    // record.
    for (const std::string* replay : std::vector<const std::string*>{&session.replay, &renamed}) {
        const Reply r = post(*c, "/v1/scores", scoreBody(kBoard, session.endedRuns[0], *replay), token);
        EXPECT_EQ(r.status, 200) << r.text;
        EXPECT_EQ(r.body["verified"], true) << r.text;
    }
    EXPECT_EQ(outside.requests(), before) << "the server fetched what the replay names";
    EXPECT_EQ(elsewhere.requests(), 0);
}

/// Renames through `renaming`, read back through `reading` (another process on the same store, or
/// the same one): the boards show the new name, the token and the scores stay, bad names and
/// tokens change nothing.
void checkRenames(httplib::Client& renaming, httplib::Client& reading) {
    // The ids 1 and 2 are expected below, so the store must hold no players yet. The empty replays
    // need servers started with --no-verify, and the boards b1 and b2 must exist.
    const std::string ada = newPlayer(renaming, "Ada");
    const std::string bob = newPlayer(renaming, "Bob");
    ASSERT_EQ(post(renaming, "/v1/scores", scoreBody("b1", 40, ""), ada).status, 200);
    ASSERT_EQ(post(renaming, "/v1/scores", scoreBody("b2", 7, ""), ada).status, 200);
    ASSERT_EQ(post(renaming, "/v1/scores", scoreBody("b1", 30, ""), bob).status, 200);
    // The token alone says who is renamed; the path names no player. Ada is on two boards by now,
    // so the new name has to appear on both.
    const Reply renamed = post(renaming, "/v1/players/me", R"({"name":"Ada Lovelace"})", ada);
    EXPECT_EQ(renamed.status, 200) << renamed.text;
    EXPECT_EQ(renamed.body, nlohmann::json::parse(R"({"id":1,"name":"Ada Lovelace"})"));
    struct Refused {
        std::string body;
        std::string token;
        int status;
    };
    // Each row has one thing wrong: a bad name or body with Ada's valid token gives 400, a good
    // name with a missing or unknown token gives 401. That none of them took effect shows in the
    // board listings further down.
    for (const Refused& k : std::vector<Refused>{{R"({"name":"<b>x</b>"})", ada, 400},
                                                 {R"({"name":"ab"})", ada, 400},
                                                 {"not json", ada, 400},
                                                 {R"({"name":"Mallory"})", "", 401},
                                                 {R"({"name":"Mallory"})", std::string(43, 'A'), 401}}) {
        SCOPED_TRACE(k.body);
        const Reply r = post(renaming, "/v1/players/me", k.body, k.token);
        EXPECT_EQ(r.status, k.status) << r.text;
        EXPECT_TRUE(r.body.contains("error")) << r.text;
    }
    // Bob is not on b2 yet: his first score there comes under the new name.
    ASSERT_EQ(post(renaming, "/v1/players/me", R"({"name":"Bobby_2"})", bob).status, 200);
    // Bob's 9 beats Ada's 7, so on b2 he comes first although his id is higher.
    ASSERT_EQ(post(reading, "/v1/scores", scoreBody("b2", 9, ""), bob).status, 200) << "the token stays";
    const Reply b1 = get(reading, "/v1/boards/b1/top");
    EXPECT_EQ(b1.body,
              nlohmann::json::parse(R"({"entries":[{"rank":1,"player":1,"name":"Ada Lovelace","score":40},
        {"rank":2,"player":2,"name":"Bobby_2","score":30}],"total":2})"));
    // A span of 1 asks for one neighbour on each side of player 1. She is last of two, so only the
    // one above her is there.
    const Reply b2 = get(reading, "/v1/boards/b2/around/1?span=1");
    EXPECT_EQ(b2.body, nlohmann::json::parse(R"({"entries":[{"rank":1,"player":2,"name":"Bobby_2","score":9},
        {"rank":2,"player":1,"name":"Ada Lovelace","score":7}],"total":2})"));
}

TEST_F(Server, ARenameShowsOnEveryBoardAndOutlivesARestart) {
    {
        // The block ends the first server before the second opens the same data folder, so what
        // the second one shows has come from disk.
        ServerProcess s(dir, "server", {"--data", data.string(), "--no-verify", "--boards", "b1,b2"});
        ASSERT_TRUE(s.ready()) << s.process().err();
        auto c = s.client();
        // One server plays both parts here; with a shared store the two clients belong to
        // different servers.
        checkRenames(*c, *c);
    }
    ServerProcess again(dir, "again", {"--data", data.string(), "--no-verify", "--boards", "b1,b2"});
    ASSERT_TRUE(again.ready()) << again.process().err();
    auto c = again.client();
    // Ada leads b1 with 40 against 30, so the first entry is hers.
    EXPECT_EQ(get(*c, "/v1/boards/b1/top?limit=1").body["entries"][0]["name"], "Ada Lovelace");
}

TEST_F(Server, ScoresNeedAGoodToken) {
    // Without verification the empty replay is acceptable, so the token is the only thing that
    // separates the 401 answers from the 200 at the end.
    ServerProcess s(dir, "server", {"--data", data.string(), "--no-verify"});
    ASSERT_TRUE(s.ready()) << s.process().err();
    auto c = s.client();
    const std::string body = scoreBody(kBoard, 5, "");
    const std::string unknown(43, 'A');
    // In order: no header, the scheme without a token, a well-formed but unknown token, the wrong
    // scheme, a token one character too long, and one of the right length with a quote in it.
    for (const httplib::Headers& headers : std::vector<httplib::Headers>{
             {},
             {{"Authorization", "Bearer"}},
             {{"Authorization", "Bearer " + unknown}},
             {{"Authorization", "Basic " + unknown}},
             {{"Authorization", "Bearer " + unknown + "A"}},
             {{"Authorization", "Bearer " + std::string(42, 'A') + "'"}},
         }) {
        // Sent directly through the client, because post() can only build a well-formed Bearer
        // header.
        const auto r = c->Post("/v1/scores", headers, body, "application/json");
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, 401) << (headers.empty() ? "" : headers.begin()->second);
        EXPECT_EQ(r->get_header_value("WWW-Authenticate"), "Bearer");
    }
    const std::string token = newPlayer(*c, "Tokenholder");
    EXPECT_EQ(post(*c, "/v1/scores", body, token).status, 200);
}

TEST_F(Server, RateLimitsPerTokenAndPerAddressAnswer429WithRetryAfter) {
    // Both limits are 2, so the third request of each kind is the first to be refused.
    ServerProcess s(
        dir, "server",
        {"--data", data.string(), "--no-verify", "--scores-per-minute", "2", "--players-per-hour", "2"});
    ASSERT_TRUE(s.ready()) << s.process().err();
    auto c = s.client();
    const std::string first = newPlayer(*c, "First");
    const std::string second = newPlayer(*c, "Second");
    // All three players come from the same loopback address, and creating one takes no token, so
    // the address is what is counted.
    const Reply third = post(*c, "/v1/players", R"({"name":"Third"})");
    EXPECT_EQ(third.status, 429) << third.text;
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(post(*c, "/v1/scores", scoreBody(kBoard, i, ""), first).status, 200);
    const Reply over = post(*c, "/v1/scores", scoreBody(kBoard, 3, ""), first);
    EXPECT_EQ(over.status, 429) << over.text;
    EXPECT_FALSE(over.header("Retry-After").empty());
    // The first token is used up at this point while the second has not sent a score yet, so a
    // limit shared by both would show here.
    EXPECT_EQ(post(*c, "/v1/scores", scoreBody(kBoard, 3, ""), second).status, 200) << "each token its own";

    // A second server with its own data, so the limits used up above play no part. Its readiness
    // is read from its output and not asked for over HTTP, which leaves the whole burst for the
    // loop below.
    ServerProcess slow(dir / "slow", "server",
                       {"--data", (dir / "slow-data").string(), "--requests-per-second", "1"});
    ASSERT_TRUE(slow.ready()) << slow.process().err();
    auto sc = slow.client();
    int answered = 0;
    int limited = 0;
    // At one request a second with a burst of two, the first two pass and the other three are
    // refused. The five have to be sent in quick succession, as a pause of a second would earn one
    // more.
    for (int i = 0; i < 5; ++i)
        (get(*sc, "/v1/boards").status == 429 ? limited : answered) += 1;
    EXPECT_EQ(answered, 2) << "the burst is two seconds' worth";
    EXPECT_EQ(limited, 3);
}

TEST_F(Server, BoardsTopAroundConfigPromoHealthAndCors) {
    // The folders and files the flags point to are written before the server starts.
    fs::create_directories(dir / "promo/site/zuvizovevirare");
    std::ofstream(dir / "promo/site/zuvizovevirare/applist_android.txt") << "APPLIST android\n{\n}\n";
    std::ofstream(dir / "config.json") << R"({"ads_i_max": 7})";
    ServerProcess s(dir, "server",
                    {"--data", data.string(), "--no-verify", "--config", (dir / "config.json").string(),
                     "--promo", (dir / "promo").string(), "--allow-origin", "https://play.example.org",
                     "--boards", "b1,b2"});
    ASSERT_TRUE(s.ready()) << s.process().err();
    auto c = s.client();
    EXPECT_EQ(get(*c, "/v1/boards").body, nlohmann::json::parse(R"({"boards":["b1","b2"]})"));
    // Scores 30, 50, 50, 10 for players 1..4: equal scores rank the earlier player first.
    std::vector<std::string> tokens;
    for (const char* name : {"One", "Two", "Three", "Four"})
        tokens.push_back(newPlayer(*c, name));
    const std::vector<int> scores{30, 50, 50, 10};
    // The order becomes player 2, 3, 1, 4, with ranks 1 to 4 even where scores are equal.
    for (std::size_t i = 0; i < tokens.size(); ++i)
        EXPECT_EQ(post(*c, "/v1/scores", scoreBody("b1", scores[i], ""), tokens[i]).status, 200);
    // Player 1 already has 30. The 5 is accepted, but the answer gives the best that still stands
    // and its rank.
    const Reply lower = post(*c, "/v1/scores", scoreBody("b1", 5, ""), tokens[0]);
    EXPECT_EQ(lower.body["best"], 30) << "a best only rises";
    EXPECT_EQ(lower.body["rank"], 3);
    const Reply top = get(*c, "/v1/boards/b1/top?limit=2");
    // The limit shortens the list but not the total, which still counts all four players.
    EXPECT_EQ(top.body, nlohmann::json::parse(R"({"entries":[{"rank":1,"player":2,"name":"Two","score":50},
        {"rank":2,"player":3,"name":"Three","score":50}],"total":4})"));
    const Reply around = get(*c, "/v1/boards/b1/around/1?span=1");
    // Player 1 holds rank 3, so a span of 1 covers ranks 2 to 4, which are players 3, 1 and 4.
    ASSERT_EQ(around.body["entries"].size(), 3u) << around.text;
    EXPECT_EQ(around.body["entries"][0]["player"], 3);
    EXPECT_EQ(around.body["entries"][1]["rank"], 3);
    EXPECT_EQ(around.body["entries"][2]["player"], 4);
    EXPECT_EQ(get(*c, "/v1/boards/b2/top").body["total"], 0);
    // What does not exist gives 404, also a player id that is no number and a player who has no
    // score on that board. A limit or span that is out of range or not wholly a number gives 400
    // and is not pulled into range.
    for (const auto& [path, status] : std::vector<std::pair<std::string, int>>{
             {"/v1/boards/nope/top", 404},
             {"/v1/boards/b1/top?limit=0", 400},
             {"/v1/boards/b1/top?limit=101", 400},
             {"/v1/boards/b1/top?limit=1x", 400},
             {"/v1/boards/b1/around/9", 404},
             {"/v1/boards/b1/around/abc", 404},
             {"/v1/boards/b1/around/1?span=51", 400},
             {"/v1/boards/b2/around/1", 404},
             {"/promo/../config.json", 404},
         })
        EXPECT_EQ(get(*c, path).status, status) << path;

    const Reply config = get(*c, "/v1/config");
    EXPECT_EQ(config.body, nlohmann::json::parse(R"({"ads_i_max": 7})"));
    const std::string etag = config.header("ETag");
    ASSERT_FALSE(etag.empty());
    // Sending the tag back asks whether the content has changed; 304 says it has not.
    EXPECT_EQ(get(*c, "/v1/config", {{"If-None-Match", etag}}).status, 304);
    // The query takes no part in finding the file, so a link that carries one still gets it.
    const Reply promo = get(*c, "/promo/site/zuvizovevirare/applist_android.txt?attredirects=0&d=1");
    EXPECT_EQ(promo.status, 200);
    EXPECT_EQ(promo.text, "APPLIST android\n{\n}\n");
    EXPECT_EQ(promo.header("Cache-Control"), "public, max-age=3600");
    EXPECT_EQ(get(*c, "/healthz").body, nlohmann::json::parse(R"({"ok":true,"store":"sqlite"})"));

    const Reply allowed = get(*c, "/v1/boards", {{"Origin", "https://play.example.org"}});
    EXPECT_EQ(allowed.header("Access-Control-Allow-Origin"), "https://play.example.org");
    // An origin that is not on the list gets no header, and the browser then withholds the answer
    // from the page.
    const Reply other = get(*c, "/v1/boards", {{"Origin", "https://evil.example.com"}});
    EXPECT_FALSE(other.headers.count("Access-Control-Allow-Origin"));
    // A browser sends this request before a cross-origin POST with a token. Authorization has to
    // be among the allowed headers, or the score would never be sent.
    const auto preflight = c->Options(
        "/v1/scores", {{"Origin", "https://play.example.org"}, {"Access-Control-Request-Method", "POST"}});
    ASSERT_TRUE(preflight);
    EXPECT_EQ(preflight->status, 204);
    EXPECT_NE(preflight->get_header_value("Access-Control-Allow-Headers").find("Authorization"),
              std::string::npos);

    const std::string metrics = get(*c, "/metrics").text;
    EXPECT_NE(metrics.find("brickloft_requests_total{route=\"top\",code=\"200\"}"), std::string::npos)
        << metrics;
    // Histogram buckets are cumulative, so the one up to infinity counts every request of the
    // route: the four first scores and the lower one. The preflight to the same path is not among
    // them.
    EXPECT_NE(metrics.find("brickloft_request_seconds_bucket{route=\"scores\",le=\"+Inf\"} 5"),
              std::string::npos);
}

TEST_F(Server, TheWebPageIsServedFromSiteWithItsTypesAndRevalidation) {
    const fs::path site = dir / "site";
    fs::create_directories(site / "icons");
    std::ofstream(site / "index.html") << "<!doctype html><title>Brickloft</title>";
    const std::string script(5000, 'x');
    std::ofstream(site / "brickloft.js") << script;
    // The length is given because the text starts with a zero byte, which would otherwise end it
    // at once. The same magic bytes open every WebAssembly file.
    const std::string wasm = std::string("\0asm", 4) + std::string(3000, '\1');
    std::ofstream(site / "brickloft.wasm", std::ios::binary) << wasm;
    // -k keeps the plain file beside the packed one, so the server has both to choose from; -n
    // leaves name and time out of the packed file.
    ASSERT_EQ(std::system(("gzip -k -n " + (site / "brickloft.wasm").string() + " " +
                           (site / "brickloft.js").string())
                              .c_str()),
              0);
    std::ofstream(site / "icons" / "icon.png") << "png";
    // Three things that must not be served: a file in the site folder of a kind that is no part of
    // a page, a file outside the folder, and a link inside that leads to it.
    std::ofstream(site / "notes.sqlite3") << "not the page's";
    std::ofstream(dir / "secret.html") << "secret";
    fs::create_symlink(dir / "secret.html", site / "out.html");
    ServerProcess s(dir, "server", {"--data", data.string(), "--no-verify", "--site", site.string()});
    ASSERT_TRUE(s.ready()) << s.process().err();
    auto c = s.client();

    const Reply page = get(*c, "/");
    EXPECT_EQ(page.status, 200);
    EXPECT_EQ(page.text, "<!doctype html><title>Brickloft</title>");
    EXPECT_EQ(page.header("Content-Type"), "text/html; charset=utf-8");
    EXPECT_EQ(page.header("Cache-Control"), "no-cache");
    ASSERT_FALSE(page.header("ETag").empty());
    // The page is marked no-cache, which lets a browser keep it but makes it ask each time. The
    // tag turns that question into a 304 without a body.
    EXPECT_EQ(get(*c, "/", {{"If-None-Match", page.header("ETag")}}).status, 304);
    EXPECT_EQ(get(*c, "/index.html").text, page.text);
    EXPECT_EQ(get(*c, "/icons/icon.png").header("Content-Type"), "image/png");
    // The client unpacks what comes packed: each body arrives as it is on disk, packed once.
    for (const auto& [path, body, type] : std::vector<std::tuple<std::string, std::string, std::string>>{
             {"/brickloft.wasm", wasm, "application/wasm"},
             {"/brickloft.js", script, "text/javascript; charset=utf-8"}}) {
        SCOPED_TRACE(path);
        const Reply r = get(*c, path, {{"Accept-Encoding", "gzip"}});
        EXPECT_EQ(r.status, 200);
        EXPECT_EQ(r.header("Content-Encoding"), "gzip");
        EXPECT_EQ(r.header("Content-Type"), type);
        EXPECT_EQ(r.text, body);
        EXPECT_EQ(get(*c, path).text, body) << "plain to a browser that takes no gzip";
    }
    // The paths climb out of the folder plainly, percent-encoded and from a subfolder, follow the
    // link, name the two files not meant to be fetched directly, one that is missing, and an
    // absolute path.
    for (const char* path :
         {"/../secret.html", "/%2e%2e/secret.html", "/icons/../../secret.html", "/out.html", "/notes.sqlite3",
          "/brickloft.wasm.gz", "/nope.html", "//etc/passwd"}) {
        const Reply r = get(*c, path);
        EXPECT_EQ(r.status, 404) << path << ": " << r.text;
        // The answer may not contain the file's text, nor repeat the requested path, since three
        // of these paths contain the same word.
        EXPECT_EQ(r.text.find("secret"), std::string::npos) << path;
    }
    EXPECT_EQ(get(*c, "/healthz").body["store"], "sqlite") << "the API beside the page";
    // An unknown board is still answered by the API and not by the page.
    EXPECT_EQ(get(*c, "/v1/boards/nope/top").status, 404);

    ServerProcess bare(dir, "bare", {"--data", (dir / "bare").string(), "--no-verify"});
    ASSERT_TRUE(bare.ready()) << bare.process().err();
    EXPECT_EQ(get(*bare.client(), "/").status, 404) << "no page without --site";
}

TEST_F(Server, AFullQueueAnswers503_SigtermAnswersWhatIsInFlightAndExitsZero) {
    const Session& session = tappedSession();
    // One worker and no queue mean that a single running verification already fills the server.
    ServerProcess s(
        dir, "server",
        {"--data", data.string(), "--workers", "1", "--queue", "0", "--scores-per-minute", "1000"});
    ASSERT_TRUE(s.ready()) << s.process().err();
    auto c = s.client();
    const std::string token = newPlayer(*c, "Patient");
    Reply inFlight;
    // The first submission blocks until it is verified, so it gets its own thread and its own
    // connection. Its reply is read only after join(), which makes a lock unnecessary.
    std::thread first([&] {
        auto own = s.client();
        inFlight =
            post(*own, "/v1/scores", scoreBody(kBoard, session.endedRuns.at(0), session.replay), token);
    });
    // The second submission may go out only once the first holds the worker; otherwise it could
    // take the place itself and the 503 would hit the wrong one.
    ASSERT_TRUE(test_support::waitUntil(
        [&] {
            return get(*c, "/metrics").text.find("brickloft_verifications_running 1") != std::string::npos;
        },
        30s));
    const Reply busy =
        post(*c, "/v1/scores", scoreBody(kBoard, session.endedRuns.at(0), session.replay), token);
    EXPECT_EQ(busy.status, 503) << busy.text;
    EXPECT_FALSE(busy.header("Retry-After").empty());
    // Sent while the first replay is still being verified, so the server has to finish that answer
    // before it exits.
    s.process().signal(SIGTERM);
    first.join();
    EXPECT_EQ(inFlight.status, 200) << inFlight.text;
    const auto exit = s.process().wait(30s);
    // An empty result means the server was still running after 30 seconds, and there would be no
    // exit code to look at.
    ASSERT_TRUE(exit);
    EXPECT_TRUE(exit->exited && exit->code == 0) << *exit;
}

TEST_F(Server, AKillMidSubmissionLosesNoAcknowledgedScore) {
    std::map<std::string, long long> acknowledged; // token -> best acknowledged
    std::mutex lock;
    std::vector<std::string> tokens;
    {
        // Eight threads submit as fast as they are answered, so all three limits are raised far
        // out of their reach.
        ServerProcess s(dir, "first",
                        {"--data", data.string(), "--no-verify", "--players-per-hour", "1000000",
                         "--requests-per-second", "1000000", "--scores-per-minute", "1000000"});
        ASSERT_TRUE(s.ready()) << s.process().err();
        auto c = s.client();
        for (int i = 0; i < 8; ++i)
            tokens.push_back(newPlayer(*c, "Player " + std::to_string(i)));
        std::atomic<int> acks{0};
        std::vector<std::thread> submitters;
        // The index is captured by value because the loop goes on changing it while the threads
        // run. The rest is shared by reference and therefore has to outlive them.
        for (std::size_t t = 0; t < tokens.size(); ++t)
            submitters.emplace_back([&, t] {
                auto own = s.client();
                // Each score is one higher than the last, so each one is a new best to be written.
                // The loop has no end of its own: once the server is gone, the reply has status 0
                // and the thread returns.
                for (long long score = 1;; ++score) {
                    const Reply r = post(*own, "/v1/scores", scoreBody(kBoard, score, ""), tokens[t]);
                    if (r.status != 200) return; // the server is gone
                    // The map is written only after a 200 has arrived, so it never holds more than
                    // the server has confirmed. All threads write to it, hence the lock.
                    std::lock_guard g(lock);
                    acknowledged[tokens[t]] = r.body["best"].get<long long>();
                    ++acks;
                }
            });
        // Waiting for 400 answers makes sure that the kill comes in the middle of steady writing
        // and not before it has begun.
        ASSERT_TRUE(test_support::waitUntil([&] { return acks >= 400; }, 60s));
        // A process cannot catch SIGKILL, so the server gets no chance to write anything on its
        // way out.
        s.process().signal(SIGKILL);
        // The threads use the server object and the counter of this block, so they have to end
        // before it does.
        for (std::thread& t : submitters)
            t.join();
    }
    ServerProcess again(dir, "second", {"--data", data.string(), "--no-verify"});
    ASSERT_TRUE(again.ready()) << again.process().err();
    auto c = again.client();
    // A limit of 100 takes in all eight players.
    const Reply top = get(*c, std::string("/v1/boards/") + kBoard + "/top?limit=100");
    ASSERT_EQ(top.status, 200);
    std::map<std::string, long long> byName;
    for (const auto& e : top.body["entries"])
        byName[e["name"]] = e["score"];
    for (std::size_t t = 0; t < tokens.size(); ++t) {
        SCOPED_TRACE(t);
        // More than the confirmed score is fine: a score may have been stored when the kill cut
        // off its answer, so 58 can stand where 57 was the last one confirmed. A player missing
        // from the board reads as 0 and fails against any confirmed score above that.
        EXPECT_GE(byName["Player " + std::to_string(t)], acknowledged[tokens[t]]);
    }
}

// Adds a redis-server of its own to each test. The base class is built first, so `dir` is ready
// when the member uses it, and redis has been started before the test body runs.
class SharedStore : public Server {
protected:
    RedisProcess redis{dir / "redis"};
};

TEST_F(SharedStore, TwoServersOnOneRedisServeOneBoard) {
    ASSERT_TRUE(redis.ready()) << "redis-server started on port " << redis.port();
    const Session& session = tappedSession();
    // The servers have separate data folders and share only redis, so whatever one knows of the
    // other has come through it.
    ServerProcess a(dir, "a",
                    {"--data", (dir / "a").string(), "--redis", redis.url(), "--scores-per-minute", "1000"});
    ServerProcess b(dir, "b",
                    {"--data", (dir / "b").string(), "--redis", redis.url(), "--scores-per-minute", "1000"});
    ASSERT_TRUE(a.ready() && b.ready()) << a.process().err() << b.process().err();
    auto ca = a.client();
    auto cb = b.client();
    EXPECT_EQ(get(*ca, "/healthz").body, nlohmann::json::parse(R"({"ok":true,"store":"redis"})"));
    const std::string honest = newPlayer(*ca, "Honest");
    // Created on the other server, and still the next id: the players are numbered in the shared
    // store, and the ids 1 and 2 in the listing below depend on that.
    const std::string other = newPlayer(*cb, "Other");
    // A player made on one server submits through the other; both rank alike.
    const Reply proven =
        post(*cb, "/v1/scores", scoreBody(kBoard, session.endedRuns.at(0), session.replay), honest);
    ASSERT_EQ(proven.status, 200) << proven.text;
    EXPECT_EQ(proven.body["rank"], 1);
    // The replay is genuine, but its run ended with 5 points less. The refusal also leaves no
    // entry for this player, who is ranked for the first time by the next submission.
    const Reply raised =
        post(*ca, "/v1/scores", scoreBody(kBoard, session.endedRuns.at(0) + 5, session.replay), other);
    EXPECT_EQ(raised.status, 422) << raised.text;
    // The same replay counts for a second player too. The scores are then equal, and the lower id
    // takes rank 1.
    const Reply equal =
        post(*ca, "/v1/scores", scoreBody(kBoard, session.endedRuns.at(0), session.replay), other);
    ASSERT_EQ(equal.status, 200) << equal.text;
    EXPECT_EQ(equal.body["rank"], 2) << "the earlier player first";
    // JSON objects keep their keys sorted here, so the order in which they are written does not
    // matter and the dumped texts can be compared.
    const std::string expected = nlohmann::json{
        {"entries",
         {{{"rank", 1}, {"player", 1}, {"name", "Honest"}, {"score", session.endedRuns.at(0)}},
          {{"rank", 2}, {"player", 2}, {"name", "Other"}, {"score", session.endedRuns.at(0)}}}},
        {"total", 2}}.dump();
    EXPECT_EQ(get(*ca, std::string("/v1/boards/") + kBoard + "/top").body.dump(), expected);
    // Five places around rank 2 cover the whole board of two, so this listing from one server must
    // equal the top list from the other.
    EXPECT_EQ(get(*cb, std::string("/v1/boards/") + kBoard + "/around/2?span=5").body.dump(), expected);
    // The empty replay alone would be answered with 422, so the 401 shows that the token is judged
    // first.
    EXPECT_EQ(post(*cb, "/v1/scores", scoreBody(kBoard, 1, ""), std::string(43, 'x')).status, 401);
}

TEST_F(SharedStore, ARenameOnOneServerShowsOnTheOther) {
    ASSERT_TRUE(redis.ready()) << "redis-server started on port " << redis.port();
    ServerProcess a(
        dir, "a",
        {"--data", (dir / "a").string(), "--redis", redis.url(), "--no-verify", "--boards", "b1,b2"});
    ServerProcess b(
        dir, "b",
        {"--data", (dir / "b").string(), "--redis", redis.url(), "--no-verify", "--boards", "b1,b2"});
    ASSERT_TRUE(a.ready() && b.ready()) << a.process().err() << b.process().err();
    auto ca = a.client();
    auto cb = b.client();
    // Names are changed on one server and read on the other, so a name kept in the memory of the
    // second would show up as the old one. The store is new, which the fixed ids in checkRenames()
    // rely on.
    checkRenames(*ca, *cb);
}

} // namespace
