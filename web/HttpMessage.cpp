/*
 * Turns a reply into the two buffers sent on the wire, and builds complete replies around fixed
 * HTML pages.
 */
#include "web/HttpMessage.h"

namespace http::server {

namespace {

// Neither array ends in a zero, so they must be appended with their size.
constexpr char kNameValueSeparator[] = {':', ' '};
constexpr char kCrLf[] = {'\r', '\n'};

constexpr char kBadRequestBody[] =
    "<html><head><title>Bad Request</title></head><body><h1>400 Bad Request</h1></body></html>";
constexpr char kNotFoundBody[] =
    "<html><head><title>Not Found</title></head><body><h1>404 Not Found</h1></body></html>";

}  // namespace

// A status not listed here goes out as 400.
const char* status_line_for(int status)
{
    switch (status) {
    case reply::ok:
        return "HTTP/1.0 200 OK\r\n";
    case reply::unauthorized:
        return "HTTP/1.0 401 Unauthorized\r\n";
    case reply::not_found:
        return "HTTP/1.0 404 Not Found\r\n";
    default:
        return "HTTP/1.0 400 Bad Request\r\n";
    }
}

std::array<boost::asio::const_buffer, 2> reply::serialize(std::string& head) const
{
    // One buffer for the head: a write of many small pieces costs the kernel more than
    // copying them together here.
    head.assign(status_line_for(status));
    for (const header& h : headers) {
        head += h.name;
        head.append(kNameValueSeparator, sizeof kNameValueSeparator);
        head += h.value;
        head.append(kCrLf, sizeof kCrLf);
    }
    // The empty line ends the headers. The buffers are made only after this last append, because
    // growing the string may move its bytes.
    head.append(kCrLf, sizeof kCrLf);
    return {boost::asio::buffer(head), boost::asio::buffer(content)};
}

reply make_stock_reply(int status)
{
    reply r;
    r.status = status;
    // Must be set before the headers, since Content-Length is taken from its size.
    r.content = status == reply::not_found ? kNotFoundBody : kBadRequestBody;
    r.headers = {{"Content-Length", std::to_string(r.content.size())}, {"Content-Type", "text/html"}};
    return r;
}

}  // namespace http::server
