// CrossPromotionPlatform: the installed record and the limits a promotion download runs under.
#include "promo/CrossPromotionPlatform.h"

namespace PW {

namespace {

CrossPromotionPlatform& installed() {
    static CrossPromotionPlatform platform;
    return platform;
}

} // namespace

engine::WebRequestOptions CrossPromotionPlatform::ListDefaults() {
    engine::WebRequestOptions o;
    // A list of a few dozen lines; five attempts at these limits give up within a minute.
    o.connectTimeoutSeconds = 5.0f;
    o.totalTimeoutSeconds = 10.0f;
    o.maxBytes = 64u * 1024u;
    return o;
}

engine::WebRequestOptions CrossPromotionPlatform::PictureDefaults() {
    engine::WebRequestOptions o;
    o.connectTimeoutSeconds = 5.0f;
    o.totalTimeoutSeconds = 15.0f;
    o.maxBytes = 2u * 1024u * 1024u;
    return o;
}

const CrossPromotionPlatform& CrossPromotionPlatform::Current() {
    return installed();
}

void CrossPromotionPlatform::Install(const CrossPromotionPlatform* platform) {
    installed() = platform ? *platform : CrossPromotionPlatform{};
}

} // namespace PW
