// The names of the dependency states, for the log.
#include "engine/platform/appservices/AppServicesCore.h"

namespace engine {

// Gives each dependency state its enumerator's own spelling, as a view of a string literal that
// stays valid for the whole run and needs no freeing.
std::string_view dependencyStatusName(DependencyStatus status) {
    switch (status) {
    case DependencyStatus::Available:
        return "Available";
    case DependencyStatus::UnavailableDisabled:
        return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid:
        return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing:
        return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission:
        return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdateRequired:
        return "UnavailableUpdateRequired";
    case DependencyStatus::UnavailableUpdating:
        return "UnavailableUpdating";
    case DependencyStatus::UnavailableOther:
        return "UnavailableOther";
    }
    // Reached when the int-backed enum holds a number outside the listed ones, such as 9 cast to
    // it.
    return "UnavailableOther";
}

} // namespace engine
