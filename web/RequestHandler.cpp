/*
 * Turns a request into a reply whose body is an entry of one zip archive. handle_request has
 * parse_request_target split, decode and check the target, then asks find_entry for the gzip
 * variant or the plain entry and copies it into the reply. find_entry keeps its results in a
 * bounded map; a name not yet there is located in the archive and decoded by read_archive_entry
 * through the shared buffer. The archive's current entry, the buffer and the map are shared by
 * these calls, so requests must be handled one after another.
 */
#include "web/RequestHandler.h"

#include <cctype>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <minizip/unzip.h>

#include "platform/base/Path.h"
#include "web/ArchiveEntryDecoder.h"
#include "web/WebSite.h"

namespace http::server {

namespace {

// Applies to the name as looked up, an added ".gz" included.
constexpr size_t kMaxEntryNameLength = 255;

// -1 marks a character that is no hex digit; decode_uri tests for it before it combines two
// digits.
int hex_value(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool is_control_byte(unsigned char c)
{
    return c < 0x20 || c == 0x7f;
}

// Every segment is checked, so "/a/.git/x", "/.HTPASSWD" and "/x/../y" all fail.
bool is_safe_path(std::string_view path)
{
    if (path.empty() || path.front() != '/')
        return false;
    if (path.find("..") != std::string_view::npos)
        return false;
    // Entries are found whatever the letter case, so the password file's name is
    // refused in any case and anywhere in the path ("/a.htpasswd" too).
    constexpr std::string_view kPasswordFile = ".htpasswd";
    // The bound keeps the compared slice inside the path; a path shorter than the name skips the
    // loop.
    for (size_t at = 0; at + kPasswordFile.size() <= path.size(); ++at) {
        if (equals_ignoring_case(path.substr(at, kPasswordFile.size()), kPasswordFile))
            return false;
    }
    for (size_t i = 0; i < path.size(); ++i) {
        const auto c = static_cast<unsigned char>(path[i]);
        if (is_control_byte(c) || c == '\\')
            return false;
        // Looks one character past each slash, so the first segment is covered too: "/.git" fails
        // at i = 0.
        if (c == '/' && i + 1 < path.size() && path[i + 1] == '.')
            return false;
    }
    return true;
}

// minizip only says that an archive did not open; the file system says why.
std::string why_unopenable(const std::string& hostPath)
{
    struct stat info {};
    // errno is read straight after the call that failed, since a later call could change it.
    if (::stat(hostPath.c_str(), &info) != 0)
        return std::strerror(errno);
    if (S_ISDIR(info.st_mode))
        return "a folder, not a file";
    // Opening for reading brings out a permission error on the file itself, which stat does not
    // report.
    const int descriptor = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return std::strerror(errno);
    ::close(descriptor);
    return "not a zip archive";
}

}  // namespace

bool equals_ignoring_case(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // tolower is defined only for unsigned char values and EOF, so a char that may be negative
        // is cast first.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

bool decode_uri(std::string_view in, std::string& out)
{
    out.clear();
    out.reserve(in.size());
    for (size_t i = 0; i < in.size(); ++i) {
        const char c = in[i];
        if (c == '%') {
            // Both digits must be present: "a%4" fails with i = 1 and size 3, while "%2F" gives 2
            // * 16 + 15 = 47, a slash.
            if (i + 2 >= in.size())
                return false;
            const int high = hex_value(in[i + 1]);
            const int low = hex_value(in[i + 2]);
            if (high < 0 || low < 0)
                return false;
            out.push_back(static_cast<char>(high * 16 + low));
            i += 2;
        } else if (c == '+') {
            out.push_back(' ');
        } else {
            out.push_back(c);
        }
    }
    return true;
}

const char* mime_type_for_extension(std::string_view extension)
{
    static constexpr struct {
        const char* extension;
        const char* type;
    } kTypes[] = {
        {"gif", "image/gif"},  {"htm", "text/html"},       {"html", "text/html"},
        {"jpg", "image/jpeg"}, {"png", "image/png"},       {"css", "text/css"},
        {"js", "text/javascript"}, {"swf", "application/x-shockwave-flash"},
        {"manifest", "text/cache-manifest"}, {"appcache", "text/cache-manifest"},
        {"xml", "text/xml"}, {"xls", "application/vnd.ms-excel"},
    };
    for (const auto& entry : kTypes) {
        if (extension == entry.extension)
            return entry.type;
    }
    return "text/plain";
}

const std::string* find_header(const request& req, std::string_view name)
{
    for (const header& h : req.headers) {
        if (equals_ignoring_case(h.name, name))
            return &h.value;
    }
    return nullptr;
}

std::optional<request_target> parse_request_target(std::string_view uri)
{
    // "/a%3Fb?c=1" is split at the literal question mark, giving path "/a?b" and query "c=1".
    // Without one, npos makes the first substr take the whole target.
    const size_t question = uri.find('?');
    request_target target;
    if (!decode_uri(uri.substr(0, question), target.path) || !is_safe_path(target.path))
        return std::nullopt;
    if (question != std::string_view::npos)
        target.query = std::string(uri.substr(question + 1));
    // back() needs a non-empty path, which is_safe_path has ensured.
    if (target.path.back() == '/')
        target.path += "index.html";
    return target;
}

std::string_view extension_of(std::string_view path)
{
    const size_t dot = path.rfind('.');
    const size_t slash = path.rfind('/');
    // In "/a.b/c" the full stop at 2 lies before the slash at 4, so there is no extension;
    // "/x.tar.gz" gives "gz".
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
        return {};
    return path.substr(dot + 1);
}

request_handler::request_handler(const std::string& documentRoot, cWebSite* site)
    : m_site(site), m_documentRoot(HostPath(documentRoot.c_str())), m_readBuffer(new char[kReadBufferSize])
{
    // A null handle does not stop construction: handle_request then answers "not found" to every
    // target that parses.
    m_archive = unzOpen64(m_documentRoot.c_str());
    if (!m_archive)
        m_archiveError = why_unopenable(m_documentRoot);
}

request_handler::~request_handler()
{
    if (m_archive) {
        unzCloseCurrentFile(m_archive);
        unzClose(m_archive);
    }
    delete[] m_readBuffer;
}

// Works on the entry that unzLocateFile made current, and appends to `content`. After an error
// part of the data may already be there, which is why find_entry clears it.
int request_handler::read_archive_entry(void* archive, const char* password, std::string& content)
{
    unz_file_info64 info{};
    int result = unzGetCurrentFileInfo64(archive, &info, nullptr, 0, nullptr, 0, nullptr, 0);
    if (result != UNZ_OK)
        return result;
    // Bit 0 of a zip entry's flags marks it as encrypted.
    if (info.flag & 1)
        return ReadEncryptedEntry(archive, password, m_readBuffer, kReadBufferSize, content);
    result = unzOpenCurrentFile(archive);
    if (result != UNZ_OK)
        return result;
    do {
        result = unzReadCurrentFile(archive, m_readBuffer, kReadBufferSize);
        // The call gives the number of bytes read, 0 at the end of the entry or a negative error
        // code.
        if (result > 0)
            content.append(m_readBuffer, static_cast<size_t>(result));
    } while (result > 0);
    const int closeResult = unzCloseCurrentFile(archive);
    // A wrong password or damaged data shows up as a CRC error on close.
    return result != 0 ? result : closeResult;
}

// Missing and unreadable entries are remembered as well, so asking again for the same spelling
// needs no archive access.
const request_handler::archive_entry& request_handler::find_entry(const std::string& entryName)
{
    const auto cached = m_entries.find(entryName);
    if (cached != m_entries.end())
        return cached->second;
    archive_entry found;
    // The 2 makes minizip compare names without regard to letter case.
    if (entryName.size() <= kMaxEntryNameLength && unzLocateFile(m_archive, entryName.c_str(), 2) == UNZ_OK) {
        found.present = true;
        const char* password = m_site ? m_site->archive_password().c_str() : nullptr;
        found.readable = read_archive_entry(m_archive, password, found.content) == UNZ_OK;
        if (!found.readable)
            found.content.clear();
    }
    // Names come from requests: the memory stays bounded whatever clients ask for.
    if (m_entries.size() >= kMaxCachedEntries || m_cachedBytes + found.content.size() > kMaxCachedBytes) {
        // Nothing is evicted: a result that would pass a limit goes into this single slot, which
        // the next such result overwrites.
        m_uncached = std::move(found);
        return m_uncached;
    }
    m_cachedBytes += found.content.size();
    return m_entries.emplace(entryName, std::move(found)).first->second;
}

void request_handler::handle_request(const request& req, reply& rep)
{
    const std::optional<request_target> target = parse_request_target(req.uri);
    if (!target) {
        rep = make_stock_reply(reply::bad_request);
        return;
    }
    const std::string& path = target->path;
    const std::string_view extension = extension_of(path);
    const std::string* encodings = find_header(req, "Accept-Encoding");
    // The search matches inside the path, so ".htm" covers ".html" as well.
    const bool gzipWanted = (path.find(".js") != std::string::npos || path.find(".htm") != std::string::npos) &&
                            encodings && encodings->find("gzip") != std::string::npos;
    if (!m_archive) {
        rep = make_stock_reply(reply::not_found);
        return;
    }
    const std::string entryName = path.substr(1);
    const archive_entry* gzipEntry = gzipWanted ? &find_entry(entryName + ".gz") : nullptr;
    // Read out before the plain lookup below, which may overwrite the slot that gzipEntry points
    // to.
    const bool gzipped = gzipEntry && gzipEntry->present;
    const archive_entry& chosen = gzipped ? *gzipEntry : find_entry(entryName);
    if (!chosen.readable) {
        rep = make_stock_reply(reply::not_found);
        return;
    }
    rep.content = chosen.content;
    rep.status = reply::ok;
    // The type follows the requested path, not the ".gz" entry, so a gzipped page is still
    // announced as "text/html".
    rep.headers = {{"Content-Length", std::to_string(rep.content.size())},
                   {"Content-Type", mime_type_for_extension(extension)}};
    if (gzipped)
        rep.headers.push_back({"Content-Encoding", "gzip"});
}

}  // namespace http::server
