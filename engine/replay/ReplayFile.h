// A recorded session in memory, and its text form: reading (checked against every kind of damage)
// and writing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/prefs/PreferenceValue.h"
#include "engine/replay/ReplayAnswer.h"
#include "engine/replay/ReplayRecord.h"

namespace engine {

/// What it takes to play a session again: how the game was started (seed, options, the stored
/// values), what the platform gave it frame by frame (ReplayRecord), what its web requests were
/// answered (ReplayAnswer), and how it ended (the frames, a digest of the final state, the stored
/// values). The format, version 2, one item a line, words separated by spaces:
///
///     brickloft-replay 2            first line: the format and its version (1 is read too: it has
///                                   no answer lines)
///     build 0.1.0                   the game's version that recorded it
///     seed 3
///     option autoplay 1             an option that changes play (name and value)
///     step 0.016666668              the seconds of a frame with no delta line
///     pref Coins int 153            a stored value at the start (key, int or float, value)
///     events                        the header ends; frame lines follow, in frame order
///     1 screen 720 1280             FRAME screen W H
///     12 down 360 384 0             FRAME down|up X Y BUTTON; FRAME move X Y (pixels, origin lower left)
///     14 key-down space             FRAME key-down|key-up space|back|return|f3
///     15 touch 0 100 200 began      FRAME touch FINGER X Y began|moved|stationary|ended|canceled
///     20 delta 0.0171               FRAME delta SECONDS; FRAME held
///     300 digest 0123456789abcdef   FRAME digest HEX (16 hex digits)
///     40 answer 0 ok 200 5          FRAME answer REQUEST ok|failed STATUS BYTES: the answer the
///     40 bytes aGVsbG8=             session's REQUEST-th web request got, its body in the base64
///                                   lines that follow (kAnswerBytesPerLine bytes a line, in the
///                                   same frame; they do not count as entries of the frame)
///     end 6000 0123456789abcdef 2   frames run, the final digest, the number of final lines
///     final Coins int 160           a stored value at the end; exactly as many as `end` says
///
/// Lines starting with '#' and blank lines are ignored. Keys, names and values (at most
/// kMaxNameBytes each) are written with bytes outside '!'..'~' and '%' itself as %XX. Numbers are
/// written so they read back exactly.
class ReplayFile {
public:
    static constexpr int kVersion = 2;
    /// The oldest version read: its sessions had no answers recorded.
    static constexpr int kOldestVersion = 1;
    static constexpr const char* kMagic = "brickloft-replay";

    // What a reader accepts; beyond these a file is damaged or hostile, not a session.
    static constexpr std::uint64_t kMaxFrames = 100'000'000; ///< over 19 days at 60 frames a second
    static constexpr std::size_t kMaxBytes = 64u << 20;
    /// Longer than any line a writer makes: a name of kMaxNameBytes is at most three times that written.
    static constexpr std::size_t kMaxLineBytes = 1024;
    static constexpr std::size_t kMaxRecordsPerFrame = 1024;
    static constexpr std::size_t kMaxPrefs = 1024;
    static constexpr std::size_t kMaxOptions = 64;
    static constexpr std::size_t kMaxNameBytes = 128;
    /// An option's value (an address, a folder): an option line stays under kMaxLineBytes.
    static constexpr std::size_t kMaxOptionValueBytes = 200;
    static constexpr int kMaxScreenSide = 16384;
    /// The largest answer body (twice the largest promotion picture) and the number of answers.
    static constexpr std::size_t kMaxAnswerBytes = 4u << 20;
    static constexpr std::size_t kMaxAnswers = 4096;
    /// Body bytes per bytes line: 960 base64 characters, so a line stays under kMaxLineBytes.
    static constexpr std::size_t kAnswerBytesPerLine = 720;

    std::string build;
    std::uint64_t seed = 1;
    std::vector<std::pair<std::string, std::string>> options;
    float step = 1.0f / 60.0f;
    PreferenceEntries prefs;
    std::vector<ReplayRecord> records;
    /// In the order they were delivered (frame order).
    std::vector<ReplayAnswer> answers;
    std::uint64_t frames = 0;
    std::uint64_t finalDigest = 0;
    PreferenceEntries finalPrefs;

    /// The value of an option, or null.
    const std::string* option(std::string_view name) const;

    /// Reads a whole file's text. On damage (not a replay, another version, a cut-off end, a bad
    /// line, frames out of order, numbers beyond the limits) returns nothing and says in `error`
    /// which line and why.
    static std::optional<ReplayFile> parse(std::string_view text, std::string& error);
    /// Reads a file from disk (at most kMaxBytes), as parse.
    static std::optional<ReplayFile> load(const std::filesystem::path& file, std::string& error);
    /// The whole file as text (parse reads it back equal).
    std::string text() const;

    // --- pieces of the text, for writing a session while it is played -------------------------
    /// The header: from the first line through "events".
    static std::string headerText(const ReplayFile& header);
    /// One record's line, newline included, into `out`; its length (0 if it does not fit). A line
    /// is always shorter than kMaxLineBytes.
    static std::size_t formatRecord(const ReplayRecord& record, char* out, std::size_t capacity);
    /// An answer's lines (its answer line and its bytes lines).
    static std::string answerText(const ReplayAnswer& answer);
    /// The end line and the final stored values.
    static std::string endText(std::uint64_t frames, std::uint64_t digest,
                               const PreferenceEntries& finalPrefs);

    bool operator==(const ReplayFile&) const = default;
};

} // namespace engine
