/*
 * Parses an HTTP request one byte at a time, so the input may arrive in pieces of any size.
 * consume routes each byte by m_state: head bytes go to consume_head, which fills in method,
 * target, version and headers, and at the blank line start_body decides whether content is
 * collected, skipped or absent. The result indeterminate asks for more bytes, good ends the
 * request and bad refuses it. Progress is kept in the parser and the text in the request, so the
 * same pair must be used until the request ends.
 */
#include "web/RequestParser.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace http::server {

namespace {

bool is_char(unsigned c)
{
    return c <= 127;
}

bool is_ctl(unsigned c)
{
    return c <= 31 || c == 127;
}

bool is_http_separator(unsigned c)
{
    // strchr also finds the terminating zero of its string, so a zero byte has to be ruled out
    // first.
    return c != 0 && std::strchr("()<>@,;:\\\"/[]?={} \t", static_cast<int>(c)) != nullptr;
}

bool is_token_char(unsigned c)
{
    return is_char(c) && !is_ctl(c) && !is_http_separator(c);
}

bool is_digit(unsigned c)
{
    return c >= '0' && c <= '9';
}

// Version numbers are stored, not tested; they only must not overflow.
bool add_digit(int& number, unsigned c)
{
    // 9999 may still grow to 99999, but a sixth digit is refused, which stays within int.
    if (number > 9999)
        return false;
    number = number * 10 + static_cast<int>(c - '0');
    return true;
}

// The value of the first "Content-Length" header, read the way atoi reads but with no
// sign accepted: -1 for a negative value or one above the limit.
int content_length_of(const request& req, int limit)
{
    for (const header& h : req.headers) {
        if (h.name != "Content-Length")
            continue;
        const char* p = h.value.c_str();
        while (*p == ' ' || *p == '\t')
            ++p;
        if (*p == '-')
            return -1;
        if (*p == '+')
            ++p;
        long long value = 0;
        for (; is_digit(static_cast<unsigned char>(*p)); ++p) {
            value = value * 10 + (*p - '0');
            // Tested after each digit, so value stays far below the long long range however many
            // digits follow.
            if (value > limit)
                return -1;
        }
        // Reading stops at the first non-digit: "12ab" gives 12, and a value without digits gives
        // 0.
        return static_cast<int>(value);
    }
    return 0;
}

}  // namespace

request_parser::result_type request_parser::consume(request& req, char byte)
{
    const auto c = static_cast<unsigned char>(byte);
    if (m_state == body) {
        req.content.push_back(byte);
        // start_body enters this state only for a length above 0, so the byte that reaches the
        // length completes the request.
        return static_cast<int>(req.content.size()) >= req.content_length ? good : indeterminate;
    }
    if (m_state == dropped_body)
        return --m_dropLeft > 0 ? indeterminate : good;
    // Counts head bytes only; content is bounded separately in start_body.
    if (++m_headBytes > kMaxHeadBytes)
        return bad;
    return consume_head(req, c);
}

request_parser::result_type request_parser::start_body(request& req)
{
    if (req.method != "POST") {
        // Only a POST has content; what another method announces is dropped.
        const int announced = content_length_of(req, std::numeric_limits<int>::max());
        // A refused length counts as 0 and the request ends at once; otherwise at most
        // kMaxDroppedBody bytes are skipped.
        m_dropLeft = announced < 0 ? 0 : std::min(announced, kMaxDroppedBody);
        if (m_dropLeft <= 0)
            return good;
        m_state = dropped_body;
        return indeterminate;
    }
    const int length = content_length_of(req, kMaxContentLength);
    if (length < 0)
        return bad;
    req.content_length = length;
    if (length == 0)
        return good;
    req.content.reserve(static_cast<size_t>(length));
    m_state = body;
    return indeterminate;
}

request_parser::result_type request_parser::consume_head(request& req, unsigned char c)
{
    const char ch = static_cast<char>(c);
    switch (m_state) {
    case method_first:
        if (!is_token_char(c))
            return bad;
        req.method.push_back(ch);
        m_state = method;
        return indeterminate;
    case method:
        if (c == ' ') {
            m_state = uri;
            return indeterminate;
        }
        if (!is_token_char(c))
            return bad;
        req.method.push_back(ch);
        return indeterminate;
    case uri:
        // An empty target passes here; parse_request_target refuses it later.
        if (c == ' ') {
            m_state = version_h;
            return indeterminate;
        }
        if (is_ctl(c))
            return bad;
        req.uri.push_back(ch);
        return indeterminate;
    case version_h:
    case version_t_1:
    case version_t_2:
    case version_p: {
        static constexpr char kExpected[] = "HTTP";
        // The state's distance from version_h is the index into "HTTP", so these four states and
        // version_slash must stay consecutive and in this order.
        if (ch != kExpected[m_state - version_h])
            return bad;
        m_state = static_cast<state>(m_state + 1);
        return indeterminate;
    }
    case version_slash:
        if (c != '/')
            return bad;
        req.http_version_major = 0;
        req.http_version_minor = 0;
        m_state = major_first;
        return indeterminate;
    case major_first:
        if (!is_digit(c))
            return bad;
        req.http_version_major = c - '0';
        m_state = major;
        return indeterminate;
    case major:
        if (c == '.') {
            m_state = minor_first;
            return indeterminate;
        }
        return is_digit(c) && add_digit(req.http_version_major, c) ? indeterminate : bad;
    case minor_first:
        if (!is_digit(c))
            return bad;
        req.http_version_minor = c - '0';
        m_state = minor;
        return indeterminate;
    case minor:
        if (c == '\r') {
            m_state = line_end;
            return indeterminate;
        }
        return is_digit(c) && add_digit(req.http_version_minor, c) ? indeterminate : bad;
    case line_end:
    case continuation_end:
        if (c != '\n')
            return bad;
        m_state = header_line_start;
        return indeterminate;
    case header_line_start:
        if (c == '\r') {
            m_state = final_line_end;
            return indeterminate;
        }
        // A line starting with a blank continues the previous header's value, so it needs a header
        // before it; otherwise the blank fails the token test below.
        if ((c == ' ' || c == '\t') && !req.headers.empty()) {
            m_state = header_continuation;
            return indeterminate;
        }
        if (!is_token_char(c))
            return bad;
        // The name's first character is stored at once; later states append to headers.back(),
        // which therefore exists.
        req.headers.push_back(header{std::string(1, ch), std::string()});
        m_state = header_name;
        return indeterminate;
    case header_continuation:
        if (c == ' ' || c == '\t')
            return indeterminate;
        if (c == '\r') {
            m_state = continuation_end;
            return indeterminate;
        }
        if (is_ctl(c))
            return bad;
        req.headers.back().value.push_back(ch);
        m_state = header_value;
        return indeterminate;
    case header_name:
        if (c == ':') {
            m_state = before_value;
            return indeterminate;
        }
        if (!is_token_char(c))
            return bad;
        req.headers.back().name.push_back(ch);
        return indeterminate;
    case before_value:
        // Takes exactly one blank after the colon. Further blanks become part of the value, so
        // content_length_of skips leading ones.
        if (c != ' ')
            return bad;
        m_state = header_value;
        return indeterminate;
    case header_value:
        if (c == '\r') {
            m_state = continuation_end;
            return indeterminate;
        }
        if (is_ctl(c))
            return bad;
        req.headers.back().value.push_back(ch);
        return indeterminate;
    case final_line_end:
        if (c != '\n')
            return bad;
        // The blank line is complete and all headers are known, so the content length can be
        // looked up now.
        return start_body(req);
    // consume deals with both content states before it calls here; they are listed only to
    // complete the switch.
    case body:
    case dropped_body:
        break;
    }
    return bad;
}

}  // namespace http::server
