// CurlLibrary: SDL's shared-object loader, once per process.
#include "engine/net/detail/CurlLibrary.h"

#include <SDL_loadso.h>

#include <mutex>
#include <string>

#include "engine/runtime/Log.h"

namespace engine {
namespace {

// The name Debian's libcurl4 installs (the development package adds the unversioned link).
constexpr const char* kNames[] = {"libcurl.so.4", "libcurl.so"};

template <class Fn> bool find(void* library, const char* name, Fn& out) {
    out = reinterpret_cast<Fn>(SDL_LoadFunction(library, name));
    return out != nullptr;
}

const CurlLibrary* load() {
    void* library = nullptr;
    for (const char* name : kNames)
        if ((library = SDL_LoadObject(name))) break;
    if (!library) {
        Log::warning(std::string("web requests: libcurl could not be loaded (") + SDL_GetError() + ")");
        return nullptr;
    }
    static CurlLibrary api;
    const bool all =
        find(library, "curl_global_init", api.global_init) &&
        find(library, "curl_easy_init", api.easy_init) &&
        find(library, "curl_easy_setopt", api.easy_setopt) &&
        find(library, "curl_easy_getinfo", api.easy_getinfo) &&
        find(library, "curl_easy_cleanup", api.easy_cleanup) &&
        find(library, "curl_easy_strerror", api.easy_strerror) &&
        find(library, "curl_multi_init", api.multi_init) &&
        find(library, "curl_multi_add_handle", api.multi_add_handle) &&
        find(library, "curl_multi_remove_handle", api.multi_remove_handle) &&
        find(library, "curl_multi_perform", api.multi_perform) &&
        find(library, "curl_multi_info_read", api.multi_info_read) &&
        find(library, "curl_multi_cleanup", api.multi_cleanup) && find(library, "curl_url", api.url) &&
        find(library, "curl_url_set", api.url_set) && find(library, "curl_url_get", api.url_get) &&
        find(library, "curl_url_cleanup", api.url_cleanup) && find(library, "curl_free", api.free) &&
        find(library, "curl_slist_append", api.slist_append) &&
        find(library, "curl_slist_free_all", api.slist_free_all);
    if (!all) {
        Log::warning("web requests: the libcurl found lacks a function this game needs");
        return nullptr; // the library stays mapped: harmless, and nothing else will try it again
    }
    // Kept open for the rest of the process: curl's global state must not be torn down under
    // transfers that other services may still hold.
    api.global_init(CURL_GLOBAL_DEFAULT);
    return &api;
}

} // namespace

const CurlLibrary* CurlLibrary::get() {
    static std::once_flag once;
    static const CurlLibrary* api = nullptr;
    std::call_once(once, [] { api = load(); });
    return api;
}

} // namespace engine
