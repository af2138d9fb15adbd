// Names of the mobile-ads format states.
#include "services/ads/AdStatus.h"

// Maps each ad state to a fixed string literal, so the result never needs freeing.
const char* AdStatusName(AdStatus status) {
    switch (status) {
    case AdStatus::Invalid:
        return "Invalid";
    case AdStatus::Requesting:
        return "Requesting";
    case AdStatus::Loaded:
        return "Loaded";
    case AdStatus::FailedToLoad:
        return "FailedToLoad";
    case AdStatus::Opened:
        return "Opened";
    case AdStatus::Started:
        return "Started";
    case AdStatus::Closed:
        return "Closed";
    case AdStatus::Shown:
        return "Shown";
    case AdStatus::LeavingApplication:
        return "LeavingApplication";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "Unknown";
}
