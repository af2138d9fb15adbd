// Names of the cached-ads network's error values.
#include "engine/platform/ads/CachedAdsErrors.h"

namespace engine {

// Turns the network's load and click error values into fixed text through two independent
// switches; the results are string literals, so callers never free them.
const char* cachedAdsErrorName(CachedAdsError error) {
    switch (error) {
    case CachedAdsError::Internal:
        return "Internal";
    case CachedAdsError::InternetUnavailable:
        return "InternetUnavailable";
    case CachedAdsError::NoAdFound:
        return "NoAdFound";
    case CachedAdsError::InvalidLocation:
        return "InvalidLocation";
    case CachedAdsError::AlreadyVisible:
        return "AlreadyVisible";
    case CachedAdsError::AssetDownloadFailure:
        return "AssetDownloadFailure";
    case CachedAdsError::NoScreen:
        return "NoScreen";
    }
    // Reached only by a value outside the enumerators, such as a cast integer; without it the
    // function would end without returning anything, which is undefined.
    return "Unknown";
}

// Internal exists in both enums and yields the same text, so the name alone doesn't tell which
// kind failed.
const char* cachedAdsClickErrorName(CachedAdsClickError error) {
    switch (error) {
    case CachedAdsClickError::InvalidUri:
        return "InvalidUri";
    case CachedAdsClickError::NoHandler:
        return "NoHandler";
    case CachedAdsClickError::Internal:
        return "Internal";
    }
    return "Unknown";
}

} // namespace engine
