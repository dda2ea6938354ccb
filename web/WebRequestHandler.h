// The site's request handler: authentication, then registered pages, then archive files
// with their include codes expanded. Thread contract: I/O thread only.
#pragma once

#include <string>

#include "web/Credentials.h"
#include "web/RequestHandler.h"
#include "web/WebUser.h"

namespace http::server {

class cWebRequestHandler : public request_handler {
public:
    cWebRequestHandler(const std::string& documentRoot, cWebSite* site);

    void handle_request(const request& req, reply& rep) override;

    bool is_authorized(const request& req);
    bool check_credentials(const request& req);

private:
    void make_challenge(reply& rep);
    const WebUser* find_user(const std::string& name) const;
    bool check_digest(const request& req, const auth_fields& fields, const std::string& password, bool known);

    digest_nonces m_nonces;
    const std::string m_standInPassword;  // an unknown name is checked with it, and refused
    bool m_staleNonce = false;  // the last refused Digest answer used an expired nonce of ours
};

}  // namespace http::server
