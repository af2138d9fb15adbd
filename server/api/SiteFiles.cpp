// SiteFiles: a path checked segment by segment, then resolved and checked again.
#include "api/SiteFiles.h"

#include <array>
#include <fstream>
#include <iterator>
#include <utility>

namespace server {

namespace fs = std::filesystem;

namespace {

// Turns a request path into a file's bytes, content type and entity tag, or a 404. get() first
// checks the path as text, then resolves links and checks that the result still lies under m_root,
// since only the resolved path shows where a link leads. This table is also the list of what may
// be served: an extension missing here, or spelled in other case, has an empty type, and get()
// answers 404. An early return hands back the answer with its initial 404 unless a status was set.
constexpr std::array<std::pair<std::string_view, std::string_view>, 12> kTypes{{
    {".html", "text/html; charset=utf-8"},
    {".js", "text/javascript; charset=utf-8"},
    {".wasm", "application/wasm"},
    {".data", "application/octet-stream"},
    {".png", "image/png"},
    {".ico", "image/x-icon"},
    {".svg", "image/svg+xml"},
    {".css", "text/css; charset=utf-8"},
    {".json", "application/json"},
    {".webmanifest", "application/manifest+json"},
    {".woff2", "font/woff2"},
    {".ttf", "font/ttf"},
}};

/// Every segment a plain name: no "..", ".", empty ones inside, or bytes a file name of ours
/// never has.
bool plainPath(std::string_view path) {
    if (path.empty() || path.front() != '/') return false;
    std::size_t start = 1;
    // The `<=` gives a trailing slash one last, empty segment, which is allowed: "/" and "/a/"
    // pass, while "/a//b" has its empty segment inside and fails.
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string_view segment = path.substr(start, end - start);
        if (segment == "." || segment == ".." || (segment.empty() && end != path.size())) return false;
        for (const char c : segment)
            if (static_cast<unsigned char>(c) < 0x20 || c == '\\' || c == 0x7f) return false;
        start = end + 1;
    }
    return true;
}

bool inside(const fs::path& root, const fs::path& file) {
    // Compares whole path components, so /srv/site-old is not inside /srv/site, though a plain
    // string prefix would say so.
    const auto [r, f] = std::mismatch(root.begin(), root.end(), file.begin(), file.end());
    return r == root.end();
}

std::string readFile(const fs::path& file, bool& ok) {
    std::ifstream in(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ok = static_cast<bool>(in) || in.eof();
    return text;
}

} // namespace

SiteFiles::SiteFiles(const fs::path& root) {
    std::error_code ec;
    m_root = fs::canonical(root, ec);
    if (ec) m_root = fs::absolute(root, ec);
}

std::string_view SiteFiles::typeOf(const fs::path& file) {
    const std::string extension = file.extension().string();
    for (const auto& [ext, type] : kTypes)
        if (extension == ext) return type;
    return {};
}

bool SiteFiles::packedInTransit(std::string_view type) {
    return type.rfind("text/", 0) == 0 || type == "application/json" || type == "image/svg+xml";
}

SiteFiles::Answer SiteFiles::get(std::string_view path, bool acceptsGzip,
                                 std::string_view ifNoneMatch) const {
    Answer answer;
    if (!plainPath(path)) return answer;
    std::error_code ec;
    // The leading slash must go: joining an absolute path with `/` would replace m_root instead of
    // extending it.
    fs::path file = m_root / fs::path(std::string(path.substr(1)));
    if (fs::is_directory(file, ec)) file /= "index.html";
    // Resolved only after index.html is added, so a link at that name is followed and checked too;
    // a missing file sets `ec`.
    file = fs::canonical(file, ec);
    if (ec || !inside(m_root, file) || !fs::is_regular_file(file, ec) || typeOf(file).empty()) return answer;
    fs::path send = file;
    const fs::path packed = fs::path(file.string() + ".gz");
    if (acceptsGzip && !packedInTransit(typeOf(file)) && fs::is_regular_file(packed, ec) &&
        inside(m_root, fs::canonical(packed, ec))) {
        send = packed;
        answer.gzip = true;
    }
    const auto size = fs::file_size(send, ec);
    const auto modified = fs::last_write_time(send, ec).time_since_epoch().count();
    if (ec) return answer;
    char tag[64];
    // The suffix keeps the packed and plain forms apart, so a cached copy of one is not confirmed
    // by the other's tag.
    std::snprintf(tag, sizeof tag, "\"%llx-%llx%s\"", static_cast<unsigned long long>(modified),
                  static_cast<unsigned long long>(size), answer.gzip ? "-gz" : "");
    answer.etag = tag;
    answer.type = std::string(typeOf(file));
    // Decided before the file is read, so an unchanged file costs only its size and time.
    if (ifNoneMatch == answer.etag) {
        answer.status = 304;
        return answer;
    }
    bool ok = false;
    answer.body = readFile(send, ok);
    answer.status = ok ? 200 : 404;
    return answer;
}

} // namespace server
