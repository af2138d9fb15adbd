// Why a file the game keeps cannot be written now, in the words a player understands.
#pragma once

#include <string_view>

namespace engine {

/// Most pressing first: when several files are in trouble the player hears of the first.
enum class StorageProblem {
    None,
    DiskFull,       ///< no space (or quota) left for the file, its log or its index
    ReadOnlyFolder, ///< the folder (or the whole file system) takes no new files
    ReadOnlyFile,   ///< the file itself may be read but not written
    Unreadable,     ///< the file may not even be read (permissions)
    Locked,         ///< another program holds the file
    Failing,        ///< the disk reports input/output errors
};

/// The short reason shown to the player, e.g. "the disk is full"; empty for None.
constexpr std::string_view describe(StorageProblem problem) {
    switch (problem) {
    case StorageProblem::None:
        return "";
    case StorageProblem::DiskFull:
        return "the disk is full";
    case StorageProblem::ReadOnlyFolder:
        return "the folder is read-only";
    case StorageProblem::ReadOnlyFile:
        return "the save file is read-only";
    case StorageProblem::Unreadable:
        return "the save file can't be read";
    case StorageProblem::Locked:
        return "another program is using the save file";
    case StorageProblem::Failing:
        return "the disk reports errors";
    }
    return "";
}

} // namespace engine
