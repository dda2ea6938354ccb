// The records that travel between the connection, the parser and the request handlers:
// one parsed HTTP request and the reply written back for it.
#pragma once

#include <array>
#include <string>
#include <vector>

#include <boost/asio/buffer.hpp>

namespace http::server {

struct header {
    std::string name;
    std::string value;
};

struct request {
    std::string method;
    std::string uri;  // as sent, still percent-encoded
    int http_version_major = 0;
    int http_version_minor = 0;
    std::vector<header> headers;  // in the order received; names may repeat
    int content_length = 0;       // POST only
    std::string content;          // POST only
};

struct reply {
    enum status_type { ok = 200, bad_request = 400, unauthorized = 401, not_found = 404 };

    int status = ok;
    std::vector<header> headers;  // written in this order
    std::string content;

    // The reply on the wire: the status line and headers written into `head`, then the
    // content. The buffers point into `head` and this reply, so both stay untouched
    // until the write has completed.
    std::array<boost::asio::const_buffer, 2> serialize(std::string& head) const;
};

// A reply made of the status's stock body and the two headers Content-Length and
// Content-Type; it replaces status, headers and content.
reply make_stock_reply(int status);
const char* status_line_for(int status);

}  // namespace http::server
