// The product's names, invitation texts, identifiers and store and social links: one settings record.
#pragma once

#include <string>

namespace Info {

/// The identifiers and links are deployment settings; the names and texts are the product's own.
struct AppInfo {
    /// "{0}" in `pattern` replaced by `value` (every occurrence).
    static std::string Fill(const std::string& pattern, const std::string& value);

    // --- deployment settings ---------------------------------------------------------------
    static inline const std::string APP_BUNDLE_ID = "com.pexwood.brickloft";
    /// The maker's package identifiers: the reverse-domain prefix followed by "{0}".
    static inline const std::string BUNDLE_ID_TEMPLATE = "com.pexwood.{0}";
    /// An app's page on the store; "{0}" is its package identifier.
    static inline const std::string STORE_DETAILS_TEMPLATE =
        "https://play.google.com/store/apps/details?id={0}";
    /// The maker's developer page on the store.
    static inline const std::string DEVELOPER_PAGE =
        "https://play.google.com/store/apps/dev?id=7245530512861380921";
    /// The maker's page on a social network.
    static inline const std::string SOCIAL_PAGE = "https://www.facebook.com/pexwoodgames";

    // --- names and texts -------------------------------------------------------------------
    static constexpr const char* APP_NAME = "Brickloft | Hardest Tap Game [Pexwood Games]";
    static constexpr const char* APP_NAME_NO_SPACE = "Brickloft";
    static constexpr const char* PRODUCT_NAME = "Brickloft";
    static constexpr const char* APP_NAME_DEV = "brickloft";
    static constexpr const char* INVITE_MESSAGE = "Get high score and compete with your friends!!!";
    static constexpr const char* INVITE_ACTION = "Download it for FREE";
    /// This app's store page.
    static inline const std::string INVITE_LINK = Fill(STORE_DETAILS_TEMPLATE, APP_BUNDLE_ID);
};

} // namespace Info
