// Reads one HTTP/1.0 request byte by byte. A connection parses one request only, so the
// parser starts in its first state and is never reset.
#pragma once

#include <cstddef>

#include "web/HttpMessage.h"

namespace http::server {

class request_parser {
public:
    enum result_type { good, bad, indeterminate };

    // The request line and the headers together, up to the blank line included.
    static constexpr size_t kMaxHeadBytes = 8192;
    // No page takes a body; a small one is read and ignored, a bigger one refused.
    static constexpr int kMaxContentLength = 64 * 1024;
    // A body announced with another method is read and dropped, up to this many
    // bytes, so that closing the connection after the reply does not reset it under
    // a client still sending; beyond them the request completes all the same.
    static constexpr int kMaxDroppedBody = kMaxContentLength;

    result_type consume(request& req, char byte);

private:
    enum state {
        method_first,
        method,
        uri,
        version_h,
        version_t_1,
        version_t_2,
        version_p,
        version_slash,
        major_first,
        major,
        minor_first,
        minor,
        line_end,
        header_line_start,
        header_continuation,
        header_name,
        before_value,
        header_value,
        continuation_end,
        final_line_end,
        body,
        dropped_body,
    };

    result_type consume_head(request& req, unsigned char c);
    result_type start_body(request& req);

    state m_state = method_first;
    size_t m_headBytes = 0;
    int m_dropLeft = 0;  // bytes of an announced body still to drop (dropped_body)
};

}  // namespace http::server
