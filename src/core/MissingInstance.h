// A service the game asked for and did not find: said once per class and world, then skipped.
#pragma once

#include <string_view>

/// Game code skips its work where a global instance it asks for is missing (no world yet, the
/// service already destroyed at shutdown, none placed in the scene), so that a test or a headless
/// run without that service keeps working. The accessors report each miss here, so that a skip is
/// never silent: a warning the first time a class is missed in a world, nothing after that.
class MissingInstance {
public:
    /// Logs `warning` unless a miss of `typeName` was already reported in the current world.
    static void report(std::string_view typeName, std::string_view warning);
};
