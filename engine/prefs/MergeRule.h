// How a value the session changed meets the value the file holds when saving works again.
#pragma once

#include <string_view>

namespace engine {

/// A session that could not save kept its changes in memory; meanwhile the file may hold more
/// than the session ever saw (it could not be read at launch, or another copy wrote it). When the
/// changes are saved, each key is merged by its rule.
enum class MergeRule {
    Replace, ///< the session's value (a switch, a choice, a setting)
    Add,     ///< the file's value plus what the session added to what it started from (coins, counts)
    Max,     ///< the larger of the two (a best score, an owned flag)
};

/// The rule for each key; null: every key is Replace. Ints only: a float is always replaced.
using MergeRules = MergeRule (*)(std::string_view key);

} // namespace engine
