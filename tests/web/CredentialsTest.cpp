/*
 * Exercises the pieces of HTTP authentication directly, with no server in between: the MD5 and
 * Base64 helpers, the text comparison, the parser of the Authorization header and the bookkeeping
 * of Digest nonces. Basic and Digest headers fill the same auth_fields, with the Basic password
 * landing in the response field. A nonce's accepted counts are remembered, so the order of checks
 * within a test matters. The time is handed in, so expiry needs no waiting.
 */
#include <gtest/gtest.h>

#include "web/Credentials.h"

using namespace http::server;

namespace {

// The pieces of the list are hashed as one text, so "message " and "digest" must give the digest
// of "message digest". The 80 digits are longer than MD5's 64-byte block, so the state has to
// carry over from one block to the next.
TEST(Md5, MatchesTheReferenceVectors)
{
    EXPECT_EQ(md5_hex({""}), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(md5_hex({"abc"}), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(md5_hex({"message ", "digest"}), "f96b697d7cb7938d525a2f31aaf161d0");
    EXPECT_EQ(md5_hex({"12345678901234567890123456789012345678901234567890123456789012345678901234567890"}),
              "57edf4a22be3c955ac49da2e2107b67a");
}

TEST(Base64, DecodesWithAndWithoutPadding)
{
    EXPECT_EQ(base64_decode("dXNlcjpwYXNz"), "user:pass");
    EXPECT_EQ(base64_decode("YQ=="), "a");
    EXPECT_EQ(base64_decode("YQ"), "a");
    EXPECT_EQ(base64_decode("YWI="), "ab");
    EXPECT_EQ(base64_decode("YWI"), "ab");
    // The asterisk is outside the alphabet and ends the decoding: YWJj gives abc, and the letters
    // after the asterisk add nothing.
    EXPECT_EQ(base64_decode("YWJj*junk"), "abc");
}

TEST(ConstantTimeEquals, ComparesWholeTexts)
{
    EXPECT_TRUE(constant_time_equals("secret", "secret"));
    EXPECT_FALSE(constant_time_equals("secret", "secreT"));
    EXPECT_FALSE(constant_time_equals("secret", "secret1"));
    EXPECT_FALSE(constant_time_equals("", "x"));
    EXPECT_TRUE(constant_time_equals("", ""));
}

request WithAuthorization(const std::string& value)
{
    request req;
    req.method = "GET";
    req.uri = "/";
    req.headers.push_back({"authorization", value});
    return req;
}

TEST(ParseAuthorization, BasicInAnyCaseSplitsAtTheFirstColon)
{
    auth_fields fields;
    // The text decodes to user:p:a:ss. Only the first colon separates, so the later ones stay in
    // the password.
    ASSERT_TRUE(parse_authorization(WithAuthorization("basic dXNlcjpwOmE6c3M="), fields));
    EXPECT_EQ(*fields.username, "user");
    EXPECT_EQ(*fields.response, "p:a:ss");
    auth_fields noColon;
    EXPECT_FALSE(parse_authorization(WithAuthorization("Basic dXNlcg=="), noColon));
}

// Commas separate items only outside quotes: the uri keeps its ",2", while the bare qop ends at
// the comma. A backslash keeps the quote that follows it inside the username.
TEST(ParseAuthorization, DigestReadsQuotedEscapedAndBareItems)
{
    auth_fields fields;
    ASSERT_TRUE(parse_authorization(
        WithAuthorization(R"(Digest username="a\"b", realm="R", nonce="n1", uri="/x?y=1,2", qop=auth, nc=00000001,)"
                          R"( cnonce="c", response="0123456789abcdef0123456789abcdef", opaque="o")"),
        fields));
    EXPECT_EQ(*fields.username, "a\"b");
    EXPECT_EQ(*fields.realm, "R");
    EXPECT_EQ(*fields.uri, "/x?y=1,2");
    EXPECT_EQ(*fields.qop, "auth");
    EXPECT_EQ(*fields.nc, "00000001");
    EXPECT_EQ(*fields.cnonce, "c");
}

TEST(ParseAuthorization, RefusesOverlongHeaderAndOtherSchemes)
{
    auth_fields a, b;
    EXPECT_FALSE(parse_authorization(WithAuthorization("Basic " + std::string(9000, 'A')), a));
    EXPECT_FALSE(parse_authorization(WithAuthorization("Bearer abc"), b));
}

TEST(DigestNonces, ExpireAndRefuseReplayedCounts)
{
    digest_nonces nonces;
    const auto start = digest_nonces::clock::now();
    const std::string nonce = nonces.issue(start);
    EXPECT_EQ(nonces.check(nonce, "00000001", start), digest_nonces::valid);
    EXPECT_EQ(nonces.check(nonce, "00000001", start), digest_nonces::invalid);  // replay
    EXPECT_EQ(nonces.check(nonce, "00000003", start), digest_nonces::valid);
    EXPECT_EQ(nonces.check(nonce, "00000003", start), digest_nonces::invalid);  // replay
    EXPECT_EQ(nonces.check(nonce, "0000004", start), digest_nonces::invalid);  // not 8 digits
    // Count 9 is unused, so age alone decides here. Stale is kept apart from invalid because
    // Digest lets a server tell the client that only its nonce is too old.
    EXPECT_EQ(nonces.check(nonce, "00000009", start + digest_nonces::kLifetime + std::chrono::seconds(1)),
              digest_nonces::stale);
    std::string forged = nonce;
    forged[20] = forged[20] == 'a' ? 'b' : 'a';
    EXPECT_EQ(nonces.check(forged, "00000001", start), digest_nonces::invalid);
    digest_nonces other;  // another server run: its secret differs
    EXPECT_EQ(other.check(nonce, "00000001", start), digest_nonces::invalid);
}

TEST(DigestNonces, ParallelRequestsMayArriveOutOfOrderButNoneTwice)
{
    // A page's requests share one nonce over several connections: counts 1 to 4 are
    // sent in order, but the server may read them in any order.
    digest_nonces nonces;
    const auto now = digest_nonces::clock::now();
    const std::string nonce = nonces.issue(now);
    // The rows run in order against one nonce, each building on the counts accepted before it.
    // Counts are hexadecimal: 44 is 68, so 4 lies 64 below it and is still remembered, 5 lies 63
    // below and is still free, and 3 lies 65 below and is refused as too old. d0 is 208, which is
    // 140 above 68 and leaves 44 outside the window.
    const struct {
        const char* nc;
        digest_nonces::verdict verdict;
        const char* why;
    } rows[] = {
        {"00000003", digest_nonces::valid, "first seen"},
        {"00000001", digest_nonces::valid, "earlier, not seen yet"},
        {"00000004", digest_nonces::valid, "higher"},
        {"00000002", digest_nonces::valid, "earlier, not seen yet"},
        {"00000001", digest_nonces::invalid, "replay below the highest"},
        {"00000004", digest_nonces::invalid, "replay of the highest"},
        {"00000044", digest_nonces::valid, "64 above: the window moves"},
        {"00000004", digest_nonces::invalid, "seen, now at the window's far end"},
        {"00000005", digest_nonces::valid, "63 below the highest, never seen"},
        {"00000003", digest_nonces::invalid, "older than the window"},
        {"00000000", digest_nonces::invalid, "no count"},
        {"000000d0", digest_nonces::valid, "far above: the window starts afresh"},
        {"00000044", digest_nonces::invalid, "left behind by the jump"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(nonces.check(nonce, row.nc, now), row.verdict) << row.nc << ": " << row.why;
}

TEST(DigestNonces, ChallengesOfOneInstantEachTakeTheirFirstCount)
{
    // A browser loading a page answers the challenges of its parallel requests each with
    // its own count from 1; the nonces must differ even when issued in one millisecond.
    digest_nonces nonces;
    // One reading of the clock serves both calls, so time can't be what sets the two nonces apart.
    const auto now = digest_nonces::clock::now();
    const std::string first = nonces.issue(now);
    const std::string second = nonces.issue(now);
    EXPECT_NE(first, second);
    EXPECT_EQ(nonces.check(first, "00000001", now), digest_nonces::valid);
    EXPECT_EQ(nonces.check(second, "00000001", now), digest_nonces::valid);
    EXPECT_EQ(nonces.check(second, "00000001", now), digest_nonces::invalid);  // still no replay
}

}  // namespace
