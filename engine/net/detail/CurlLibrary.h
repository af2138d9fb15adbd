// libcurl's entry points, loaded the first time a request or an address needs them.
#pragma once

#include <curl/curl.h>

namespace engine {

/// A game that never goes online (no remote configuration, no promotion: the defaults) never maps
/// libcurl and the thirty-odd libraries it brings (TLS, Kerberos, LDAP, SSH...): megabytes of
/// memory and milliseconds of start-up. The build still compiles against curl's headers; the
/// library is opened by its name at run time.
struct CurlLibrary {
    decltype(&::curl_global_init) global_init;
    decltype(&::curl_easy_init) easy_init;
    decltype(&::curl_easy_setopt) easy_setopt;
    decltype(&::curl_easy_getinfo) easy_getinfo;
    decltype(&::curl_easy_cleanup) easy_cleanup;
    decltype(&::curl_easy_strerror) easy_strerror;
    decltype(&::curl_multi_init) multi_init;
    decltype(&::curl_multi_add_handle) multi_add_handle;
    decltype(&::curl_multi_remove_handle) multi_remove_handle;
    decltype(&::curl_multi_perform) multi_perform;
    decltype(&::curl_multi_info_read) multi_info_read;
    decltype(&::curl_multi_cleanup) multi_cleanup;
    decltype(&::curl_url) url;
    decltype(&::curl_url_set) url_set;
    decltype(&::curl_url_get) url_get;
    decltype(&::curl_url_cleanup) url_cleanup;
    decltype(&::curl_free) free;
    decltype(&::curl_slist_append) slist_append;
    decltype(&::curl_slist_free_all) slist_free_all;

    /// Opens libcurl and runs its global set-up once, on first use; nullptr (said once in the log)
    /// when it cannot be opened or lacks a function. Safe from any thread.
    static const CurlLibrary* get();
};

} // namespace engine
