// The built web page's files, served by the server itself so that the page plays on its own origin.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace server {

/// Only the kinds of file a page is made of, only inside the folder (no "..", no link leading
/// out); an ETag, and "no-cache" so that every visit asks again and a new build is seen at once.
/// Text (the page, its scripts, JSON) the HTTP layer compresses on the way as the browser asks;
/// for the rest (the wasm, the data) a browser that takes gzip gets the copy beside it (NAME.gz).
class SiteFiles {
public:
    explicit SiteFiles(const std::filesystem::path& root);

    struct Answer {
        int status = 404;
        std::string body;
        std::string type;
        std::string etag;
        bool gzip = false;
    };
    /// `path` as the request named it (decoded); "/" and folders are their index.html.
    Answer get(std::string_view path, bool acceptsGzip, std::string_view ifNoneMatch) const;
    /// The content type of a file the site serves, or "" for one it does not.
    static std::string_view typeOf(const std::filesystem::path& file);
    /// A type the HTTP layer compresses itself (a packed copy would be packed twice).
    static bool packedInTransit(std::string_view type);

private:
    std::filesystem::path m_root; ///< canonical
};

} // namespace server
