// LocalFileRead: open non-blocking, fstat, then read a regular file up to its limit.
#include "engine/net/LocalFileRead.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

// Digits come back as 0 to 15, so -1 can't be mistaken for one; test for it before combining two
// digits.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

WebResponse failed(std::string why) {
    WebResponse r;
    r.result = WebResult::Failed;
    r.error = std::move(why);
    return r;
}

/// Closes the descriptor on every way out.
struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

} // namespace

std::optional<std::filesystem::path> LocalFileRead::pathOf(std::string_view url) {
    constexpr std::string_view kScheme = "file://";
    if (url.size() < kScheme.size()) return std::nullopt;
    for (std::size_t i = 0; i < kScheme.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(url[i])) != kScheme[i]) return std::nullopt;
    std::string_view rest = url.substr(kScheme.size());
    // The slash stays, as the path must start with it: "localhost/a" becomes "/a".
    if (rest.starts_with("localhost/")) rest.remove_prefix(std::string_view("localhost").size());
    if (!rest.starts_with('/')) return std::nullopt; // another host, or no path
    // Checked before decoding, so a file name holding either character can still be written with
    // %3F or %23.
    if (rest.find_first_of("?#") != std::string_view::npos) return std::nullopt;
    std::string path;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] != '%') {
            path += rest[i];
            continue;
        }
        // Both digits must exist: "/a%4" has size 4 and its % at 2, so 4 >= 4 refuses it.
        if (i + 2 >= rest.size()) return std::nullopt;
        const int hi = hexValue(rest[i + 1]), lo = hexValue(rest[i + 2]);
        // A decoded NUL would end the C string given to open() early and name another file.
        if (hi < 0 || lo < 0 || (hi == 0 && lo == 0)) return std::nullopt;
        // For "%2F", 2 * 16 + 15 gives 47, a slash.
        path += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    return std::filesystem::path(path);
}

WebResponse LocalFileRead::read(const std::filesystem::path& path, std::size_t maxBytes) {
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
    const Descriptor file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
    if (file.fd < 0) return failed("cannot open " + path.string() + ": " + std::strerror(errno));
    struct stat info {};
    // Asks the open descriptor, not the path, so the file checked is the one read even if the path
    // is replaced meanwhile.
    if (::fstat(file.fd, &info) != 0) return failed("cannot look at " + path.string());
    if (!S_ISREG(info.st_mode)) return failed(path.string() + " is not a regular file");
    // Exactly maxBytes is still accepted. This precedes the resize, so the limit bounds the
    // allocation too.
    if (info.st_size < 0 || static_cast<std::uintmax_t>(info.st_size) > maxBytes)
        return failed(path.string() + " is larger than " + std::to_string(maxBytes) + " bytes");
    WebResponse r;
    r.bytes.resize(static_cast<std::size_t>(info.st_size));
    std::size_t got = 0;
    // read() may return less than asked, so each pass continues at got. An empty file skips the
    // loop and succeeds.
    while (got < r.bytes.size()) {
        const ssize_t n = ::read(file.fd, r.bytes.data() + got, r.bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return failed("cannot read " + path.string() + ": " + std::strerror(errno));
        if (n == 0) break; // it shrank while being read: what is there is the file
        got += static_cast<std::size_t>(n);
    }
    // Cuts the zero-filled tail left when the file shrank.
    r.bytes.resize(got);
    r.result = WebResult::Success;
    return r;
}

} // namespace engine
