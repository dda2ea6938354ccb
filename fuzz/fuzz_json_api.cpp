// Runs the JSON commands with arbitrary query text: the bytes become the query of a
// "/json.htm" request to a site whose engine has outputs with level controllers.
#include <cstddef>
#include <cstdint>
#include <string>

#include "web/JsonApi.h"
#include "web/RequestHandler.h"
#include "web/WebRequestHandler.h"
#include "web/WebSite.h"
#include "fuzz/FuzzAudioLevels.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CFuzzAudioLevels levels;
    static http::server::cWebSite* site = [] {
        auto* made = new http::server::cWebSite("127.0.0.1", "0", "/nonexistent");
        made->AddPage("/json.htm", [made] {
            static std::string reply;
            reply = http::server::RunJsonCommand(&levels, *made);
            return reply.c_str();
        });
        return made;
    }();
    http::server::request request;
    request.method = "GET";
    request.uri = "/json.htm?" + std::string(reinterpret_cast<const char*>(data), size);
    request.http_version_major = 1;
    http::server::reply reply;
    site->Handler().handle_request(request, reply);
    return 0;
}
