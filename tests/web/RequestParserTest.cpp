/*
 * Feeds requests byte by byte to the HTTP request parser and checks both its verdict and what it
 * stored in the request. A table covers inputs where the verdict alone matters, mostly malformed
 * heads and lengths, while the single tests look at the size limit, folded headers, the end of a
 * body and an empty URI. They all go through one helper that stops at the first final verdict, so
 * bytes behind a complete request are not consumed.
 */
#include <gtest/gtest.h>

#include "web/RequestParser.h"

using http::server::request;
using http::server::request_parser;

namespace {

// An input that ends too early returns indeterminate. The parser is new on each call but `req`
// belongs to the caller, so each parse needs a fresh request.
request_parser::result_type Parse(const std::string& bytes, request& req, size_t* used = nullptr)
{
    request_parser parser;
    request_parser::result_type result = request_parser::indeterminate;
    size_t i = 0;
    // The increment runs before the verdict is tested again, so `i` also counts the byte that
    // decided it.
    for (; i < bytes.size() && result == request_parser::indeterminate; ++i)
        result = parser.consume(req, bytes[i]);
    if (used)
        *used = i;
    return result;
}

struct Case {
    const char* name;
    std::string bytes;
    request_parser::result_type expected;
};

class ParserVerdict : public ::testing::TestWithParam<Case> {};

TEST_P(ParserVerdict, GivesExpectedResult)
{
    request req;
    EXPECT_EQ(Parse(GetParam().bytes, req), GetParam().expected);
}

// A body of 65537 bytes is one more than 64 KiB. Header names are compared with their case, so
// "content-length" announces nothing and that POST is complete at its blank line.
INSTANTIATE_TEST_SUITE_P(
    Requests, ParserVerdict,
    ::testing::Values(
        Case{"Version11WithHost", "GET / HTTP/1.1\r\nHost: x\r\n\r\n", request_parser::good},
        Case{"NoBlankAfterColon", "GET / HTTP/1.0\r\nHost:x\r\n\r\n", request_parser::bad},
        Case{"LowerCaseVersion", "GET / http/1.0\r\n\r\n", request_parser::bad},
        Case{"SeparatorInMethod", "G(ET / HTTP/1.0\r\n\r\n", request_parser::bad},
        Case{"ControlInUri", std::string("GET /\x01 HTTP/1.0\r\n\r\n"), request_parser::bad},
        Case{"NegativeContentLength", "POST / HTTP/1.0\r\nContent-Length: -5\r\n\r\n", request_parser::bad},
        Case{"OversizedContentLength", "POST / HTTP/1.0\r\nContent-Length: 99999999999999999999\r\n\r\n",
             request_parser::bad},
        Case{"BodyAboveLimit", "POST / HTTP/1.0\r\nContent-Length: 65537\r\n\r\n", request_parser::bad},
        Case{"LengthInOtherCaseIsNoLength", "POST / HTTP/1.0\r\ncontent-length: 5\r\n\r\n", request_parser::good},
        Case{"HugeVersionNumber", "GET / HTTP/1.99999999999\r\n\r\n", request_parser::bad},
        Case{"HeadOverLimit", "GET / HTTP/1.0\r\nX: " + std::string(8200, 'a') + "\r\n\r\n", request_parser::bad}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RequestParser, HeadJustInsideTheLimitParses)
{
    const std::string start = "GET / HTTP/1.0\r\nX: ";
    const std::string end = "\r\n\r\n";
    request req;
    // The start takes 19 bytes and the end 4, so 8169 letters make a head of exactly 8192 bytes,
    // and one letter more is refused.
    EXPECT_EQ(Parse(start + std::string(8192 - start.size() - end.size(), 'a') + end, req), request_parser::good);
    request over;
    EXPECT_EQ(Parse(start + std::string(8193 - start.size() - end.size(), 'a') + end, over), request_parser::bad);
}

TEST(RequestParser, FoldedHeaderJoinsValues)
{
    request req;
    // The blank that marks the continuation line is dropped and nothing is put in its place, so
    // "a" and "b" become "ab".
    ASSERT_EQ(Parse("GET / HTTP/1.0\r\nX: a\r\n b\r\n\r\n", req), request_parser::good);
    ASSERT_EQ(req.headers.size(), 1u);
    EXPECT_EQ(req.headers[0].value, "ab");
}

TEST(RequestParser, PostBodyCompletesAtItsLengthAndIgnoresTheRest)
{
    request req;
    size_t used = 0;
    const std::string head = "POST /x HTTP/1.0\r\nContent-Length: 5\r\n\r\n";
    ASSERT_EQ(Parse(head + "hello-more", req, &used), request_parser::good);
    EXPECT_EQ(req.content, "hello");
    // The head has 39 bytes, so the request completes at byte 44 and "-more" stays unread.
    EXPECT_EQ(used, head.size() + 5);
    EXPECT_EQ(req.content_length, 5);
}

TEST(RequestParser, TwoBlanksGiveEmptyUri)
{
    request req;
    // The first blank ends the method and the second ends a URI of no characters. The parser lets
    // this pass; the server answers such a request with 400 later on.
    ASSERT_EQ(Parse("GET  HTTP/1.0\r\n\r\n", req), request_parser::good);
    EXPECT_EQ(req.uri, "");
    EXPECT_EQ(req.method, "GET");
}

}  // namespace
