#include "web/HttpMessage.h"

namespace http::server {

namespace {

constexpr char kNameValueSeparator[] = {':', ' '};
constexpr char kCrLf[] = {'\r', '\n'};

constexpr char kBadRequestBody[] =
    "<html><head><title>Bad Request</title></head><body><h1>400 Bad Request</h1></body></html>";
constexpr char kNotFoundBody[] =
    "<html><head><title>Not Found</title></head><body><h1>404 Not Found</h1></body></html>";

}  // namespace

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

std::vector<boost::asio::const_buffer> reply::serialize() const
{
    std::vector<boost::asio::const_buffer> buffers;
    buffers.reserve(headers.size() * 4 + 3);
    const char* statusLine = status_line_for(status);
    buffers.push_back(boost::asio::buffer(statusLine, std::char_traits<char>::length(statusLine)));
    for (const header& h : headers) {
        buffers.push_back(boost::asio::buffer(h.name));
        buffers.push_back(boost::asio::buffer(kNameValueSeparator));
        buffers.push_back(boost::asio::buffer(h.value));
        buffers.push_back(boost::asio::buffer(kCrLf));
    }
    buffers.push_back(boost::asio::buffer(kCrLf));
    buffers.push_back(boost::asio::buffer(content));
    return buffers;
}

reply make_stock_reply(int status)
{
    reply r;
    r.status = status;
    r.content = status == reply::not_found ? kNotFoundBody : kBadRequestBody;
    r.headers = {{"Content-Length", std::to_string(r.content.size())}, {"Content-Type", "text/html"}};
    return r;
}

}  // namespace http::server
