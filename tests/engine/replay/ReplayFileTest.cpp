// Replay files: what is written reads back equal, and every kind of damage is refused with its reason.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/replay/ReplayFile.h"
#include "support/CaseName.h"

namespace {

using engine::InputEvent;
using engine::ReplayFile;
using engine::ReplayRecord;

// Builds replay sessions in memory, turns them into text and parses them back, then feeds the
// parser a table of damaged texts. One sample session serves both the round trip and the check of
// the exact lines, so a new kind of entry belongs there first. The damaged texts are mostly glued
// together from a valid header, one or two spoiled lines and a valid end line, which leaves a
// single cause for the refusal. A row passes when parsing fails and the error contains the row's
// fragment. The last test goes through a real file to reach the size limit.
ReplayRecord input(std::uint64_t frame, InputEvent::Type type, int code, engine::Vec2 at,
                   engine::TouchPhase phase = engine::TouchPhase::Began) {
    ReplayRecord r;
    r.frame = frame;
    // The kind is left at its default, which has to be Input for these records to be written as
    // move, down, touch and key lines.
    r.input = InputEvent{type, code, at, phase};
    return r;
}

// Sets just the frame and kind. Screen, delta and digest entries need their own value filled in by
// the caller; a held entry has none.
ReplayRecord entry(std::uint64_t frame, ReplayRecord::Kind kind) {
    ReplayRecord r;
    r.frame = frame;
    r.kind = kind;
    return r;
}

/// A session with one of everything a file holds.
ReplayFile everyKind() {
    ReplayFile f;
    f.build = "0.1.0";
    // The largest 64-bit value, which would be lost if the seed passed through a signed integer or
    // a double on its way.
    f.seed = 18446744073709551615ull;
    f.options = {{"autoplay", "1"}, {"autoplay-error", "0.1"}, {"ad-load-seconds", "default"}};
    // Covers both value types, a negative number, and a key whose spaces and percent sign have to
    // be escaped as %20 and %25 to stay one word on the line.
    f.prefs = {{"Coins", 153}, {"SOUND_VOLUME", 0.3f}, {"a key with spaces and 100%", -7}};
    // Records are appended with frames that never go down (1, 2, 2, 2, 2, 3, 3, 4, 5, 300),
    // because the parser refuses events out of order.
    ReplayRecord screen = entry(1, ReplayRecord::Kind::Screen);
    screen.width = 720;
    screen.height = 1280;
    f.records.push_back(screen);
    ReplayRecord delta = entry(2, ReplayRecord::Kind::Delta);
    delta.delta = 0.0171234f;
    f.records.push_back(delta);
    // A move line holds a position and no button, so the code has to be 0 here for the parsed
    // record to compare equal.
    f.records.push_back(input(2, InputEvent::Type::Move, 0, {1.5f, -0.25f}));
    f.records.push_back(input(2, InputEvent::Type::Down, 0, {360.0f, 384.125f}));
    f.records.push_back(input(2, InputEvent::Type::Up, 2, {360.0f, 384.125f}));
    // For keys the code holds the key and the line names it in words. The position is not written,
    // so anything but zero would be lost in the round trip.
    f.records.push_back(input(3, InputEvent::Type::KeyDown, static_cast<int>(engine::Key::Back), {0, 0}));
    f.records.push_back(input(3, InputEvent::Type::KeyUp, static_cast<int>(engine::Key::Return), {0, 0}));
    // The one record with a phase other than Began. The other input lines do not write a phase, so
    // theirs has to stay at the default.
    f.records.push_back(input(4, InputEvent::Type::Touch, 7, {100, 200}, engine::TouchPhase::Canceled));
    f.records.push_back(entry(5, ReplayRecord::Kind::Held));
    ReplayRecord digest = entry(300, ReplayRecord::Kind::Digest);
    digest.digest = 0x0123456789abcdefull;
    f.records.push_back(digest);
    // Answers live in their own list but share the frame numbers of the records, and the text
    // marks them with the same leading frame.
    engine::ReplayAnswer config;
    config.frame = 2;
    config.request = 0;
    config.result = engine::WebResult::Success;
    config.status = 200;
    config.bytes.assign({'h', 'e', 'l', 'l', 'o'});
    f.answers.push_back(config);
    // The result stays at its default, which is written as "failed". With no bytes the line ends
    // in size 0.
    engine::ReplayAnswer refused;
    refused.frame = 4;
    refused.request = 2;
    refused.status = 404;
    f.answers.push_back(refused);
    engine::ReplayAnswer picture; // more than one bytes line, every byte value
    picture.frame = 300;
    // Request 1 is answered after request 2: answers are ordered by the frame they arrive in, not
    // by request number.
    picture.request = 1;
    picture.result = engine::WebResult::Success;
    // 7 shares no factor with 256, so the first 256 steps already produce each byte value once.
    // The data begins 0, 7, 14, 21, 28, 35, which is the AAcOFRwj expected in the text test.
    for (int i = 0; i < 2000; ++i)
        picture.bytes.push_back(static_cast<std::uint8_t>(i * 7));
    f.answers.push_back(picture);
    // Must not be smaller than the last entry's frame, 300 here, or the parser refuses the end
    // line.
    f.frames = 301;
    f.finalDigest = 0xfedcba9876543210ull;
    f.finalPrefs = {{"Coins", 160}, {"TopScore", 12}};
    return f;
}

TEST(ReplayFile, WhatIsWrittenReadsBackEqual) {
    const ReplayFile written = everyKind();
    const std::string text = written.text();
    std::string error;
    const auto read = ReplayFile::parse(text, error);
    ASSERT_TRUE(read) << error << "\n" << text;
    EXPECT_EQ(*read, written);
    // Writing the parsed file again would also expose a difference that the equality operator does
    // not compare.
    EXPECT_EQ(read->text(), text);
    ASSERT_NE(read->option("autoplay-error"), nullptr);
    EXPECT_EQ(*read->option("autoplay-error"), "0.1");
    // An option that was not recorded gives null, which keeps it apart from one recorded with an
    // empty value.
    EXPECT_EQ(read->option("fly"), nullptr);
}

TEST(ReplayFile, TheTextIsTheDocumentedLineFormat) {
    const std::string text = everyKind().text();
    // The leading line break ties a fragment to the start of a line; the first one has none
    // because it opens the text. The base64 fragment has no closing break, since its line goes on.
    // Order is not checked. The step line comes from the default, as the sample session does not
    // set it.
    for (const char* line : {"brickloft-replay 2\n",
                             "\n2 answer 0 ok 200 5\n2 bytes aGVsbG8=\n",
                             "\n4 answer 2 failed 404 0\n",
                             "\n300 answer 1 ok 0 2000\n300 bytes AAcOFRwj",
                             "\nbuild 0.1.0\n",
                             "\nseed 18446744073709551615\n",
                             "\noption autoplay 1\n",
                             "\nstep 0.016666668\n",
                             "\npref Coins int 153\n",
                             "\npref SOUND_VOLUME float 0.3\n",
                             "\npref a%20key%20with%20spaces%20and%20100%25 int -7\n",
                             "\nevents\n",
                             "\n1 screen 720 1280\n",
                             "\n2 delta 0.0171234\n",
                             "\n2 move 1.5 -0.25\n",
                             "\n2 down 360 384.125 0\n",
                             "\n2 up 360 384.125 2\n",
                             "\n3 key-down back\n",
                             "\n3 key-up return\n",
                             "\n4 touch 7 100 200 canceled\n",
                             "\n5 held\n",
                             "\n300 digest 0123456789abcdef\n",
                             "\nend 301 fedcba9876543210 2\n",
                             "\nfinal Coins int 160\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "in\n" << text;
}

TEST(ReplayFile, CommentsAndBlankLinesAreIgnored) {
    // Written by hand in version 1, so this also shows that the older version is still read. It
    // has an indented comment, an empty line and a line of spaces, in both the header and the
    // events part between them.
    const std::string text = "brickloft-replay 1\n# made by hand\n\nbuild x\nseed 1\nstep 0.5\n   \nevents\n"
                             "  # a comment in the events\n1 held\nend 1 0000000000000000 0\n";
    std::string error;
    const auto read = ReplayFile::parse(text, error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->records.size(), 1u);
    EXPECT_EQ(read->frames, 1u);
    EXPECT_FLOAT_EQ(read->step, 0.5f);
}

// One row of the table. The text is a std::string because some rows are computed and one contains
// zero bytes.
struct BadFile {
    const char* name;
    std::string text;
    // Searched for as a substring, so the wording around it may change without breaking the row.
    const char* errorMentions;
};

/// A valid file's header, for rows that spoil what follows it.
std::string header() {
    return "brickloft-replay 1\nbuild 0.1.0\nseed 3\nstep 0.016666668\nevents\n";
}
// The same header in version 2. Rows with answer or bytes lines need it, as version 1 refuses them
// before their own damage is looked at.
std::string header2() {
    return "brickloft-replay 2\nbuild 0.1.0\nseed 3\nstep 0.016666668\nevents\n";
}
// The count must reach the last entry's frame. Ten suits the rows that put their entry in frame 5;
// a row with entries in frames 12 and 11 passes 20, or a second fault could hide the first.
std::string endLine(int frames = 10) {
    return "end " + std::to_string(frames) + " 0000000000000000 0\n";
}
std::string repeated(const std::string& line, std::size_t times) {
    std::string out;
    for (std::size_t i = 0; i < times; ++i)
        out += line;
    return out;
}
// Each key is different (K0, K1, ...), because a repeated key is refused for its own reason and
// the limit on the count would not be reached.
std::string prefLines(std::size_t n) {
    std::string out;
    for (std::size_t i = 0; i < n; ++i)
        out += "pref K" + std::to_string(i) + " int 1\n";
    return out;
}

class ReplayFileBad : public ::testing::TestWithParam<BadFile> {};

TEST_P(ReplayFileBad, IsRefusedWithItsReason) {
    std::string error;
    EXPECT_FALSE(ReplayFile::parse(GetParam().text, error));
    EXPECT_NE(error.find(GetParam().errorMentions), std::string::npos) << "error: " << error;
}

// The garbage row passes its length, 16, since a string built from the bare literal would stop at
// the first zero byte. "aGVsbG8=" decodes to 5 bytes, so a declared size of 6 is too few bytes and
// 4 is too many. Limits are tested one step beyond: 1025 entries or stored values against 1024,
// and 4294967296 as the first value past 32 bits. Texts without a final line break stand for a
// file cut off while a line was being written.
INSTANTIATE_TEST_SUITE_P(
    Table, ReplayFileBad,
    ::testing::Values(
        BadFile{"empty", "", "empty"},
        BadFile{"garbage bytes", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "not a brickloft replay"},
        BadFile{"another format", "brickloft-replays 1\n", "not a brickloft replay"},
        BadFile{"wrong version", "brickloft-replay 3\n", "version 3 is not one this build reads"},
        BadFile{"an answer in version 1", header() + "5 answer 0 ok 200 0\n" + endLine(), "version 1"},
        BadFile{"answer bytes missing", header2() + "5 answer 0 ok 200 6\n5 bytes aGVsbG8=\n" + endLine(),
                "5 of its 6 bytes"},
        BadFile{"answer bytes beyond its size",
                header2() + "5 answer 0 ok 200 4\n5 bytes aGVsbG8=\n" + endLine(), "more bytes than"},
        BadFile{"bytes without an answer", header2() + "5 bytes aGVsbG8=\n" + endLine(), "without an answer"},
        BadFile{"bytes in another frame", header2() + "5 answer 0 ok 200 5\n6 bytes aGVsbG8=\n" + endLine(),
                "without an answer"},
        BadFile{"bytes not base64", header2() + "5 answer 0 ok 200 5\n5 bytes aGV*bG8=\n" + endLine(),
                "base64"},
        BadFile{"data after padding", header2() + "5 answer 0 ok 200 5\n5 bytes aG=sbG8=\n" + endLine(),
                "base64"},
        BadFile{"a huge answer", header2() + "5 answer 0 ok 200 99999999999\n" + endLine(), "answer's size"},
        BadFile{"a second answer to a request",
                header2() + "5 answer 0 failed 0 0\n6 answer 0 failed 0 0\n" + endLine(), "a second answer"},
        BadFile{"an answer neither ok nor failed", header2() + "5 answer 0 maybe 0 0\n" + endLine(),
                "neither ok nor failed"},
        BadFile{"a status beyond 999", header2() + "5 answer 0 ok 1000 0\n" + endLine(), "status"},
        BadFile{"version not a number", "brickloft-replay one\n", "version is not a number"},
        BadFile{"cut off in the first line", "brickloft-replay 1", "cut off"},
        BadFile{"cut off in the header", "brickloft-replay 1\nbuild 0.1.0\nseed 3\n",
                "ends inside its header"},
        BadFile{"cut off in an event line", header() + "1 screen 720 1280\n12 do", "cut off"},
        BadFile{"no end line", header() + "1 screen 720 1280\n300 digest 0123456789abcdef\n", "no end line"},
        BadFile{"final values missing", header() + "end 10 0000000000000000 2\nfinal Coins int 1\n",
                "1 of 2 final lines"},
        BadFile{"header without seed", "brickloft-replay 1\nbuild 0.1.0\nstep 0.01\nevents\n" + endLine(),
                "lacks its build, seed or step"},
        BadFile{"unknown header line", "brickloft-replay 1\nspeed 9\n", "'speed' is not a header line"},
        BadFile{"events out of order", header() + "12 held\n11 held\n" + endLine(20),
                "events out of order: frame 11 comes after frame 12"},
        BadFile{"frame zero", header() + "0 held\n" + endLine(), "frame number (from 1)"},
        BadFile{"huge frame number", header() + "100000001 held\n" + endLine(), "beyond the limit"},
        BadFile{"frame number overflowing", header() + "99999999999999999999999 held\n" + endLine(),
                "frame number"},
        BadFile{"huge frame count at the end", header() + "end 18446744073709551615 0000000000000000 0\n",
                "frame count"},
        BadFile{"huge count of final values", header() + "end 10 0000000000000000 4000000000\n",
                "count of final values"},
        BadFile{"more finals than counted", header() + endLine() + "final A int 1\n", "more final lines"},
        BadFile{"end before the last event", header() + "30 held\n" + endLine(20), "before its last entry"},
        BadFile{"too many entries in a frame", header() + repeated("5 move 1 1\n", 1025) + endLine(),
                "more than 1024 entries in one frame"},
        BadFile{"too many stored values",
                "brickloft-replay 1\nbuild x\nseed 1\nstep 0.1\n" + prefLines(1025) + "events\n" + endLine(),
                "more than 1024 stored values"},
        BadFile{"a second delta in one frame", header() + "5 delta 0.1\n5 delta 0.2\n" + endLine(),
                "a second 'delta'"},
        BadFile{"position not a number", header() + "5 move left 1\n" + endLine(), "two finite numbers"},
        BadFile{"position not finite", header() + "5 down nan 1 0\n" + endLine(), "two finite numbers"},
        BadFile{"bad button", header() + "5 down 1 1 9\n" + endLine(), "button"},
        BadFile{"unknown key", header() + "5 key-down escape\n" + endLine(), "space, back, return or f3"},
        BadFile{"unknown touch phase", header() + "5 touch 0 1 1 lifted\n" + endLine(), "touch phase"},
        BadFile{"delta beyond a second", header() + "5 delta 1e30\n" + endLine(), "from 0 to 1"},
        BadFile{"huge screen", header() + "5 screen 99999999 10\n" + endLine(), "screen size"},
        BadFile{"digest not hex", header() + "300 digest 0123456789abcdeg\n" + endLine(300), "16 hex digits"},
        BadFile{"unknown entry", header() + "5 teleport\n" + endLine(), "'teleport' is not an entry"},
        BadFile{"missing words", header() + "5 down 1 1\n" + endLine(),
                "expected 'FRAME down|up X Y BUTTON'"},
        BadFile{"bad percent escape", "brickloft-replay 1\npref Co%G1 int 1\n", "bad key"},
        BadFile{"key given twice", "brickloft-replay 1\npref A int 1\npref A int 2\n", "'A' comes twice"},
        BadFile{"value beyond 32 bits", "brickloft-replay 1\npref A int 4294967296\n", "32-bit"},
        BadFile{"control bytes", "brickloft-replay 1\nbuild a\x01z\n", "control bytes"},
        BadFile{"a very long line", "brickloft-replay 1\nbuild " + std::string(1100, 'x') + "\n",
                "longer than"},
        BadFile{"a name too long", "brickloft-replay 1\nbuild " + std::string(200, 'x') + "\n",
                "bad build name"},
        BadFile{"raw bytes in a key", "brickloft-replay 1\npref Co\xc3\xafns int 1\n", "bad key"},
        BadFile{"lines after the finals", header() + endLine() + "5 held\n", "only final lines"}),
    test::CaseName{});

TEST(ReplayFile, LoadRefusesAFileBeyondTheSizeLimitWithoutReadingIt) {
    const auto path = std::filesystem::path(::testing::TempDir()) / "brickloft_huge.replay";
    { std::ofstream(path) << "brickloft-replay 1\n"; }
    // One byte past the limit. The start of the file is a valid first line, so the size is what
    // gets it refused.
    std::filesystem::resize_file(path, ReplayFile::kMaxBytes + 1); // sparse: nothing is written
    std::string error;
    EXPECT_FALSE(ReplayFile::load(path, error));
    EXPECT_NE(error.find("larger than 64 MiB"), std::string::npos) << error;
    // The second load meets a path that no longer exists, which has to be an ordinary failure with
    // a message too.
    std::filesystem::remove(path);
    EXPECT_FALSE(ReplayFile::load(path, error));
    EXPECT_FALSE(error.empty());
}

} // namespace
