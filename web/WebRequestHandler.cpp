#include "web/WebRequestHandler.h"

#include <cctype>
#include <random>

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

// A password nobody can know, of a length users' passwords have.
std::string stand_in_password()
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::random_device random;
    std::string password;
    for (int i = 0; i < 16; ++i)
        password += kDigits[random() % 16];
    return password;
}

}  // namespace

cWebRequestHandler::cWebRequestHandler(const std::string& documentRoot, cWebSite* site)
    : request_handler(documentRoot, site), m_standInPassword(stand_in_password())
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

// A refusal takes the same work whether the name is unknown or known with a
// wrong answer: an unknown name is checked as a user of that name whose
// password nobody knows, so the time of a refusal does not tell which names exist.
bool cWebRequestHandler::check_credentials(const request& req)
{
    m_staleNonce = false;
    auth_fields fields;
    if (!parse_authorization(req, fields))
        return false;
    const WebUser* user = find_user(*fields.username);
    const bool known = user != nullptr;
    const std::string& password = known ? user->password : m_standInPassword;
    if (!fields.response)
        return false;
    if (fields.scheme == auth_fields::basic)
        return constant_time_equals(password, *fields.response) && known;
    return check_digest(req, fields, password, known);
}

// The first user of the name; every user's name is compared, whichever matches.
const WebUser* cWebRequestHandler::find_user(const std::string& name) const
{
    const WebUser* found = nullptr;
    for (const WebUser& candidate : m_site->users()) {
        if (constant_time_equals(candidate.username, name) && found == nullptr)
            found = &candidate;
    }
    return found;
}

// `password`: the user's, or the stand-in one for a name nobody has.
bool cWebRequestHandler::check_digest(const request& req, const auth_fields& fields, const std::string& password,
                                      bool known)
{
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
    const std::string ha1 = md5_hex({*fields.username, ":", m_site->realm(), ":", password});
    const std::string ha2 = md5_hex({req.method, ":", *fields.uri});
    const std::string expected =
        md5_hex({ha1, ":", *fields.nonce, ":", *fields.nc, ":", *fields.cnonce, ":", *fields.qop, ":", ha2});
    if (!constant_time_equals(expected, lower_case(*fields.response)) || !known)
        return false;
    // Only a correct answer uses up its nonce count, so a forged request can't block the
    // real client's next count.
    const digest_nonces::verdict countVerdict = m_nonces.check(*fields.nonce, *fields.nc, now);
    m_staleNonce = countVerdict == digest_nonces::stale;
    return countVerdict == digest_nonces::valid;
}

}  // namespace http::server
