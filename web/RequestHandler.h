// The file handler: answers a request from an entry of the content archive, preferring a
// stored gzip variant of pages and scripts when the browser accepts gzip.
// Thread contract: used on the web server's I/O thread only (the archive has one
// current-entry slot and one read buffer).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "web/HttpMessage.h"

namespace http::server {

class cWebSite;

// Percent-decoding: "%hh" gives that byte, "+" a blank. False on a bad escape.
bool decode_uri(std::string_view in, std::string& out);
const char* mime_type_for_extension(std::string_view extension);
// Byte-wise equality ignoring ASCII letter case.
bool equals_ignoring_case(std::string_view a, std::string_view b);
// The value of the first header whose name equals `name` in any letter case, or null.
const std::string* find_header(const request& req, std::string_view name);

// A request target split before decoding, so that an encoded "?" or "/" can't move the
// boundary between path and query, and checked on what the decoding gave.
struct request_target {
    std::string path;   // decoded; "index.html" appended to a trailing slash
    std::string query;  // raw, still encoded (parameters decode each name and value)
};
// Nullopt when the path can't be decoded, is empty, does not begin with "/", holds "..",
// a segment beginning with ".", ".htpasswd" anywhere (any letter case) or a control byte.
std::optional<request_target> parse_request_target(std::string_view uri);
// The text after the path's last full stop when that comes after its last slash.
std::string_view extension_of(std::string_view path);

class request_handler {
public:
    static constexpr size_t kReadBufferSize = 8192;

    request_handler(const std::string& documentRoot, cWebSite* site);
    virtual ~request_handler();
    request_handler(const request_handler&) = delete;
    request_handler& operator=(const request_handler&) = delete;

    virtual void handle_request(const request& req, reply& rep);

    bool has_archive() const { return m_archive != nullptr; }
    // The archive's path in host form, and why it did not open (empty when it did).
    const std::string& archive_path() const { return m_documentRoot; }
    const std::string& archive_error() const { return m_archiveError; }

protected:
    cWebSite* m_site;

private:
    // An entry of the archive as a request finds it: missing, present but unreadable
    // (damaged, wrong password), or its decoded content.
    struct archive_entry {
        bool present = false;
        bool readable = false;
        std::string content;
    };
    static constexpr size_t kMaxCachedEntries = 4096;
    static constexpr size_t kMaxCachedBytes = 64u << 20;

    int read_archive_entry(void* archive, const char* password, std::string& content);
    // The archive does not change while the server runs, so each name is looked up and
    // decoded once; the reference is valid until the next call.
    const archive_entry& find_entry(const std::string& entryName);

    std::string m_documentRoot;  // host form
    std::string m_archiveError;
    void* m_archive = nullptr;  // minizip unzFile
    char* m_readBuffer;
    std::unordered_map<std::string, archive_entry> m_entries;
    size_t m_cachedBytes = 0;
    archive_entry m_uncached;  // what find_entry answers once the cache is full
};

}  // namespace http::server
