// Missing-service warnings, one per class and world.
#include "core/MissingInstance.h"

#include <functional>
#include <mutex>
#include <set>
#include <string>

#include "core/WorldStatic.h"
#include "engine/runtime/Log.h"

void MissingInstance::report(std::string_view typeName, std::string_view warning) {
    // Services are asked for from worker threads' continuations too.
    static std::mutex lock;
    static WorldStatic<std::set<std::string, std::less<>>> reported;
    const std::lock_guard guard(lock);
    std::set<std::string, std::less<>>& names = reported.get();
    if (names.contains(typeName)) return;
    names.emplace(typeName);
    engine::Log::warning(warning);
}
