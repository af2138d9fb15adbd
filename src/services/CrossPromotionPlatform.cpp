// CrossPromotionPlatform: the limits a promotion download runs under.
#include "services/CrossPromotionPlatform.h"

namespace PW {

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

} // namespace PW
