// How a page's query becomes its parameters: each "&"-separated segment is a
// name and a value, decoded on its own, and a name given twice is read as
// first given. The request goes through the site's own handler to a page
// that tells what GetParameter answers.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "web/WebSite.h"

namespace {

using http::server::cWebSite;

struct QueryCase {
    const char* name;
    const char* query;
    // Each name asked for, with the value expected ("" for an absent name too).
    std::vector<std::pair<const char*, const char*>> expected;
};

const QueryCase kQueryCases[] = {
    {"FirstOfARepeatedName", "?a=1&a=2", {{"a", "1"}}},
    {"SegmentWithoutEqualsIsANameOfItsOwn", "?b&a=1", {{"b", ""}, {"a", "1"}, {"b&a", ""}}},
    {"TrailingAmpersandEndsTheQuery", "?a=1&", {{"a", "1"}}},
    {"EmptySegmentsAreSkipped", "?&&a=1&&b=2", {{"a", "1"}, {"b", "2"}}},
    {"EncodedAmpersandAndEqualsStayInTheValue", "?a=x%26y%3Dz&y=2", {{"a", "x&y=z"}, {"y", "2"}}},
    {"PlusIsABlankAndAnEncodedPlusAPlus", "?a=1+2&b=1%2B2", {{"a", "1 2"}, {"b", "1+2"}}},
    {"OnlyTheFirstEqualsSplits", "?a=b=c", {{"a", "b=c"}}},
    {"EmptyNameDoesNotHideTheNext", "?=5&a=1", {{"a", "1"}, {"", "5"}}},
    {"NamesAreCaseSensitive", "?Command=x&command=y", {{"command", "y"}, {"Command", "x"}}},
    {"AbsentNameIsEmpty", "?a=1", {{"z", ""}}},
    {"NoQuery", "", {{"a", ""}}},
};

class QueryParameters : public ::testing::TestWithParam<QueryCase> {};

TEST_P(QueryParameters, AreReadAsTheTableSays)
{
    const QueryCase& c = GetParam();
    cWebSite site("127.0.0.1", "0", std::filesystem::temp_directory_path().string());
    std::string answer;
    site.AddPage("/echo.htm", [&] {
        answer.clear();
        for (const auto& [name, value] : c.expected)
            answer += std::string(name) + "=" + site.GetParameter(name) + ";";
        return answer.c_str();
    });
    http::server::request req;
    req.method = "GET";
    req.uri = std::string("/echo.htm") + c.query;
    http::server::reply rep;
    site.Handler().handle_request(req, rep);
    ASSERT_EQ(rep.status, http::server::reply::ok) << c.query;
    std::string expected;
    for (const auto& [name, value] : c.expected)
        expected += std::string(name) + "=" + value + ";";
    EXPECT_EQ(rep.content, expected) << c.query;
}

INSTANTIATE_TEST_SUITE_P(Queries, QueryParameters, ::testing::ValuesIn(kQueryCases),
                         [](const ::testing::TestParamInfo<QueryCase>& info) { return std::string(info.param.name); });

// Each request starts with none of the previous one's parameters.
TEST(QueryParameters, AreThoseOfTheRequestAlone)
{
    cWebSite site("127.0.0.1", "0", std::filesystem::temp_directory_path().string());
    std::string answer;
    site.AddPage("/echo.htm", [&] {
        answer = site.GetParameter("a");
        return answer.c_str();
    });
    for (const auto& [uri, expected] : std::vector<std::pair<std::string, std::string>>{
             {"/echo.htm?a=1", "1"}, {"/echo.htm?b=2", ""}, {"/echo.htm?a=3&a=4", "3"}}) {
        http::server::request req;
        req.method = "GET";
        req.uri = uri;
        http::server::reply rep;
        site.Handler().handle_request(req, rep);
        EXPECT_EQ(rep.content, expected) << uri;
    }
}

}  // namespace
