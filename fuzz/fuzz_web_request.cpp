// Feeds arbitrary bytes to the HTTP request parser as a connection reads them and
// hands every request it accepts to the site's handler (authorization header,
// path and query decoding, pages and the JSON commands). The first byte chooses a
// site that lets anyone in or one with a user, so both sides of the check are run.
#include <cstddef>
#include <cstdint>
#include <string>

#include "web/Credentials.h"
#include "web/JsonApi.h"
#include "web/RequestHandler.h"
#include "web/RequestParser.h"
#include "web/WebRequestHandler.h"
#include "web/WebSite.h"
#include "fuzz/FuzzAudioLevels.h"

namespace {

http::server::cWebSite& Site(bool withUser)
{
    static CFuzzAudioLevels levels;
    static auto make = [](bool user) {
        auto* site = new http::server::cWebSite("127.0.0.1", "0", "/nonexistent");
        if (user)
            site->AddUser("admin", "secret");
        site->AddPage("/json.htm", [site] {
            static std::string reply;
            reply = http::server::RunJsonCommand(&levels, *site);
            return reply.c_str();
        });
        return site;
    };
    static http::server::cWebSite* open = make(false);
    static http::server::cWebSite* guarded = make(true);
    return withUser ? *guarded : *open;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    http::server::cWebSite& site = Site(data[0] & 1);
    http::server::request_parser parser;
    http::server::request request;
    http::server::request_parser::result_type result = http::server::request_parser::indeterminate;
    for (size_t i = 1; i < size && result == http::server::request_parser::indeterminate; ++i)
        result = parser.consume(request, static_cast<char>(data[i]));
    if (result != http::server::request_parser::good)
        return 0;
    http::server::auth_fields fields;
    (void)http::server::parse_authorization(request, fields);
    (void)http::server::parse_request_target(request.uri);
    http::server::reply reply;
    site.Handler().handle_request(request, reply);
    std::string head;
    (void)reply.serialize(head);
    return 0;
}
