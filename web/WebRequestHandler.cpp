#include "web/WebRequestHandler.h"

#include <cctype>

#include "web/WebSite.h"

namespace http::server {

namespace {

bool is_text_type(const std::string& type)
{
    return type == "text/html" || type == "text/css" || type == "text/plain" || type == "text/javascript";
}

bool is_gzip_encoded(const reply& rep)
{
    for (const header& h : rep.headers) {
        if (h.name == "Content-Encoding" && h.value == "gzip")
            return true;
    }
    return false;
}

std::string lower_case(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

cWebRequestHandler::cWebRequestHandler(const std::string& documentRoot, cWebSite* site)
    : request_handler(documentRoot, site)
{
}

void cWebRequestHandler::make_challenge(reply& rep)
{
    const std::string& realm = m_site->realm();
    rep.status = reply::unauthorized;
    rep.content.clear();
    rep.headers = {{"Content-Length", "0"},
                   {"WWW-Authenticate", "Basic realm=\"" + realm + "\""},
                   {"WWW-Authenticate", "Digest realm=\"" + realm + "\", qop=\"auth\", algorithm=MD5, nonce=\"" +
                                            m_nonces.issue(digest_nonces::clock::now()) + "\"" +
                                            (m_staleNonce ? ", stale=true" : "")}};
}

void cWebRequestHandler::handle_request(const request& req, reply& rep)
{
    if (!is_authorized(req)) {
        make_challenge(rep);
        return;
    }
    const std::optional<request_target> target = parse_request_target(req.uri);
    if (!target) {
        rep = make_stock_reply(reply::bad_request);
        return;
    }
    if (m_site->ServePage(*target, rep))
        return;
    request_handler::handle_request(req, rep);
    if (rep.headers.size() < 2 || !is_text_type(rep.headers[1].value))
        return;
    // Stored gzip bytes are no text: a tag found in them would be a coincidence.
    if (!is_gzip_encoded(rep)) {
        m_site->ExpandIncludes(rep.content);
        rep.headers[0].value = std::to_string(rep.content.size());
    }
    rep.headers[1].value += ";charset=UTF-8";
}

bool cWebRequestHandler::is_authorized(const request& req)
{
    switch (m_site->Access()) {
    case cWebSite::access::open:
        return true;
    case cWebSite::access::closed:
        return false;
    case cWebSite::access::users:
        break;
    }
    return check_credentials(req);
}

bool cWebRequestHandler::check_credentials(const request& req)
{
    m_staleNonce = false;
    auth_fields fields;
    if (!parse_authorization(req, fields))
        return false;
    const WebUser* user = nullptr;
    for (const WebUser& candidate : m_site->users()) {
        if (candidate.username == *fields.username) {
            user = &candidate;
            break;
        }
    }
    if (!user || !fields.response)
        return false;
    if (fields.scheme == auth_fields::basic)
        return constant_time_equals(user->password, *fields.response);

    if (!fields.realm || !fields.uri || !fields.nonce || !fields.nc || !fields.cnonce || !fields.qop)
        return false;
    if (*fields.realm != m_site->realm() || *fields.qop != "auth" || *fields.uri != req.uri)
        return false;
    if (fields.algorithm && lower_case(*fields.algorithm) != "md5")
        return false;
    if (fields.response->size() != 32)
        return false;
    const auto now = digest_nonces::clock::now();
    const digest_nonces::verdict nonceVerdict = m_nonces.check_nonce(*fields.nonce, now);
    if (nonceVerdict != digest_nonces::valid) {
        m_staleNonce = nonceVerdict == digest_nonces::stale;
        return false;
    }
    const std::string ha1 = md5_hex({user->username, ":", m_site->realm(), ":", user->password});
    const std::string ha2 = md5_hex({req.method, ":", *fields.uri});
    const std::string expected =
        md5_hex({ha1, ":", *fields.nonce, ":", *fields.nc, ":", *fields.cnonce, ":", *fields.qop, ":", ha2});
    if (!constant_time_equals(expected, lower_case(*fields.response)))
        return false;
    // Only a correct answer uses up its nonce count, so a forged request can't block the
    // real client's next count.
    const digest_nonces::verdict countVerdict = m_nonces.check(*fields.nonce, *fields.nc, now);
    m_staleNonce = countVerdict == digest_nonces::stale;
    return countVerdict == digest_nonces::valid;
}

}  // namespace http::server
