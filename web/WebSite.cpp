#include "web/WebSite.h"

#include <cctype>
#include <cstring>

namespace http::server {

namespace {

constexpr std::string_view kIncludeOpen = "<!--#embed";
constexpr std::string_view kIncludeClose = "-->";

bool has_control_byte(std::string_view text)
{
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f)
            return true;
    }
    return false;
}

// The code name between "<!--#embed" and "-->", blanks around it dropped; empty when the
// text between is not one plain name, which leaves the tag as it is.
std::string_view include_name(std::string_view inner)
{
    const size_t first = inner.find_first_not_of(" \t");
    if (first == std::string_view::npos || first == 0)
        return {};
    const size_t last = inner.find_last_not_of(" \t");
    const std::string_view name = inner.substr(first, last - first + 1);
    for (char c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-')
            return {};
    }
    return name;
}

}  // namespace

cWebSite::cWebSite(const std::string& address, const std::string& port, const std::string& documentRoot)
    : m_handler(documentRoot, this), m_listener(address, port, m_handler)
{
}

void cWebSite::AddUser(const std::string& name, const std::string& password)
{
    m_users.push_back(WebUser{name, password, {}});
}

void cWebSite::AddInclude(const char* code, content_function function)
{
    m_includes[code] = std::move(function);
}

void cWebSite::AddPage(const char* path, content_function function)
{
    m_pages[path] = std::move(function);
}

cWebSite::access cWebSite::Access() const
{
    if (m_closed)
        return access::closed;
    return m_users.empty() ? access::open : access::users;
}

// A name given twice counts as first given: the parameters keep the query's order.
const std::string& cWebSite::GetParameter(const char* name)
{
    m_parameterResult.clear();
    for (const auto& [parameter, value] : m_parameters) {
        if (parameter == name) {
            m_parameterResult = value;
            break;
        }
    }
    return m_parameterResult;
}

// Each "name=value" segment is split at "&" before it is decoded, so an encoded "&"
// or "=" stays inside its value. A segment without "=" is a name with an empty value
// ("?b&a=1" gives b = "" and a = "1"), as forms and scripts encode a query: joined to
// the name after it, a flag before the parameter would hide that parameter.
bool cWebSite::ParseQuery(const std::string& query)
{
    m_parameters.clear();
    size_t pos = 0;
    while (pos <= query.size()) {
        size_t end = query.find('&', pos);
        if (end == std::string::npos)
            end = query.size();
        const std::string_view segment = std::string_view(query).substr(pos, end - pos);
        if (!segment.empty()) {
            const size_t equals = segment.find('=');
            std::string name, value;
            if (!decode_uri(segment.substr(0, equals), name) ||
                (equals != std::string_view::npos && !decode_uri(segment.substr(equals + 1), value)))
                return false;
            if (has_control_byte(name) || has_control_byte(value))
                return false;
            m_parameters.emplace_back(std::move(name), std::move(value));
        }
        pos = end + 1;
    }
    return true;
}

bool cWebSite::ServePage(const request_target& target, reply& rep)
{
    const auto page = m_pages.find(target.path);
    if (page == m_pages.end())
        return false;
    if (!ParseQuery(target.query)) {
        rep = make_stock_reply(reply::bad_request);
        return true;
    }
    const char* text = page->second();
    rep.status = reply::ok;
    rep.content = text ? text : "";
    rep.headers = {{"Content-Length", std::to_string(rep.content.size())},
                   {"Content-Type", std::string(mime_type_for_extension(extension_of(target.path))) +
                                        ";charset=ISO-8859-1"},
                   {"Cache-Control", "no-cache"},
                   {"Pragma", "no-cache"}};
    return true;
}

void cWebSite::ExpandIncludes(std::string& content)
{
    size_t pos = 0;
    while (pos < content.size()) {
        const size_t start = content.find(kIncludeOpen, pos);
        if (start == std::string::npos)
            return;
        const size_t innerStart = start + kIncludeOpen.size();
        const size_t close = content.find(kIncludeClose, innerStart);
        if (close == std::string::npos)
            return;
        const std::string_view inner = std::string_view(content).substr(innerStart, close - innerStart);
        const size_t nested = inner.find(kIncludeOpen);
        if (nested != std::string_view::npos) {
            pos = innerStart + nested;  // this tag is not closed before the next one opens
            continue;
        }
        pos = close + kIncludeClose.size();
        const auto include = m_includes.find(std::string(include_name(inner)));
        if (include == m_includes.end())
            continue;
        const char* text = include->second();
        const std::string inserted = text ? text : "";
        content.insert(start, inserted);
        pos += inserted.size();
    }
}

}  // namespace http::server
