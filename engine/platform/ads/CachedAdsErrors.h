// Why the cached-ads network could not load an ad or record a click.
#pragma once

namespace engine {

enum class CachedAdsError {
    Internal,
    InternetUnavailable,
    NoAdFound,
    InvalidLocation,
    AlreadyVisible,
    AssetDownloadFailure,
    NoScreen, ///< the app has nowhere to show the ad right now
};

enum class CachedAdsClickError {
    InvalidUri,
    NoHandler,
    Internal,
};

/// The value's name as the network logs it ("NoAdFound").
const char* cachedAdsErrorName(CachedAdsError error);
const char* cachedAdsClickErrorName(CachedAdsClickError error);

} // namespace engine
