// Access: open without users, Basic and Digest through curl, closed on an unreadable file.
#include <algorithm>

#include "tests/processors/LogCapture.h"
#include "tests/web/WebServerFixture.h"

using namespace webtest;
using http::server::WebUser;

namespace {

// The first password holds a colon and a blank to exercise the splitting of credentials, the
// second is empty, and the third entry repeats a name so that tests can tell which of the two
// counts.
const std::vector<WebUser> kUsers = {{"operator", "pa:ss word", {}}, {"guest", "", {}}, {"operator", "second", {}}};

bool AnyEntryContains(const std::vector<std::string>& entries, const std::string& text)
{
    return std::any_of(entries.begin(), entries.end(),
                       [&](const std::string& e) { return e.find(text) != std::string::npos; });
}

TEST_F(WebServerTest, NoUsersFileAsksNoCredentialsAndLogsThatItIsOpen)
{
    // The capture has to exist before the server starts, or entries written during the start would
    // be missed.
    CLogCapture log;
    StartServer(FakeUsersStore::load_result::missing);
    EXPECT_EQ(Curl(Port(), "/index.html").status, 200);
    EXPECT_TRUE(AnyEntryContains(log.Entries(), "no users file; no credentials are asked"));
}

TEST_F(WebServerTest, UnreadableUsersFileRefusesEveryRequestAndLogsWhy)
{
    CLogCapture log;
    StartServer(FakeUsersStore::load_result::unreadable, {});
    EXPECT_EQ(Curl(Port(), "/index.html").status, 401);
    // Credentials do not help either: with an unreadable list there is nobody to compare them
    // with, and the server stays closed rather than open.
    EXPECT_EQ(Curl(Port(), "/json.htm?command=getALCSetup", "-u operator:anything").status, 401);
    EXPECT_TRUE(AnyEntryContains(log.Entries(), "every request is refused: line 3"));
    // Destroying the server is the moment a users list would be written, so the check for no write
    // has to follow it.
    m_server.reset();
    EXPECT_TRUE(m_saved->empty());  // the file is left for the operator to mend
}

TEST_F(WebServerTest, ChallengeOffersBasicAndDigest)
{
    StartServer(FakeUsersStore::load_result::read, kUsers);
    const HttpAnswer a = Curl(Port(), "/index.html");
    EXPECT_EQ(a.status, 401);
    // The refusal carries no body, and it says so, so a client need not wait for one.
    EXPECT_NE(a.headers.find("Content-Length: 0\r\n"), std::string::npos);
    // Each scheme is offered in a header line of its own, and both name the same realm.
    EXPECT_NE(a.headers.find("WWW-Authenticate: Basic realm=\"Marlevo Remote Interface\"\r\n"), std::string::npos);
    EXPECT_NE(a.headers.find("WWW-Authenticate: Digest realm=\"Marlevo Remote Interface\", qop=\"auth\", "
                             "algorithm=MD5, nonce=\""),
              std::string::npos);
}

struct BasicCase {
    const char* name;
    const char* credentials;
    int status;
};

class BasicCredentials : public WebServerTest, public ::testing::WithParamInterface<BasicCase> {};

// With two entries named "operator" only the first one's password counts, so "operator:second" is
// refused although that pair is in the list. Names are compared with their case.
TEST_P(BasicCredentials, AreCheckedAgainstTheFirstUserOfTheName)
{
    StartServer(FakeUsersStore::load_result::read, kUsers);
    // curl splits the credentials at the first colon, so "operator:pa:ss word" gives the password
    // "pa:ss word". The quoting keeps the blank from splitting the argument in the shell.
    EXPECT_EQ(Curl(Port(), "/index.html", std::string("--basic -u ") + ShellQuote(GetParam().credentials)).status,
              GetParam().status);
}

INSTANTIATE_TEST_SUITE_P(Users, BasicCredentials,
                         ::testing::Values(BasicCase{"Right", "operator:pa:ss word", 200},
                                           BasicCase{"Wrong", "operator:pa:ss", 401},
                                           BasicCase{"SecondUserOfTheSameName", "operator:second", 401},
                                           BasicCase{"NameInOtherCase", "Operator:pa:ss word", 401},
                                           BasicCase{"EmptyPassword", "guest:", 200},
                                           BasicCase{"Unknown", "nobody:x", 401}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WebServerTest, LowerCaseBasicSchemeIsAccepted)
{
    // HTTP authentication schemes are case-insensitive, so "basic" has to work like "Basic". The
    // request is sent raw because the spelling is the point here.
    StartServer(FakeUsersStore::load_result::read, kUsers);
    // base64("guest:")
    const std::string answer = RawExchange(Port(), "GET /index.html HTTP/1.0\r\nAuthorization: basic Z3Vlc3Q6\r\n\r\n");
    EXPECT_EQ(answer.rfind("HTTP/1.0 200 OK\r\n", 0), 0u);
}

TEST_F(WebServerTest, CurlDigestLogsIn)
{
    StartServer(FakeUsersStore::load_result::read, kUsers);
    // The query is part of the URI that curl puts into its Digest answer, so the server has to
    // compare with the whole request target and not just the path.
    EXPECT_EQ(Curl(Port(), "/index.html?x=1", "--digest -u " + ShellQuote("operator:pa:ss word")).status, 200);
    EXPECT_EQ(Curl(Port(), "/index.html", "--digest -u operator:wrong").status, 401);
}

// Builds a Digest answer the way a client does, from a challenge fetched first.
class DigestClient {
public:
    // One nonce is fetched and then used for each request of this client, which lets a test repeat
    // or advance the count. Without a challenge the nonce stays empty. The offset of 7 skips the
    // text nonce=" itself.
    DigestClient(unsigned short port) : m_port(port)
    {
        const std::string challenge = RawExchange(port, "GET / HTTP/1.0\r\n\r\n");
        const size_t at = challenge.find("nonce=\"");
        if (at != std::string::npos)
            m_nonce = challenge.substr(at + 7, challenge.find('"', at + 7) - at - 7);
    }
    // The answer is computed over `headerUri` while the request line carries `requestUri`, so a
    // test can make the two disagree and still send a correctly computed response. Realm, count
    // and password are open to the same kind of change.
    std::string Request(const std::string& requestUri, const std::string& headerUri, const std::string& realm,
                        const std::string& nc, const std::string& password = "pa:ss word")
    {
        const std::string ha1 = http::server::md5_hex({"operator", ":", realm, ":", password});
        const std::string ha2 = http::server::md5_hex({"GET:", headerUri});
        // The fields are joined as ha1:nonce:nc:cnonce:qop:ha2. The literals cn0 and auth appear
        // again in the header below, and both places have to change together or each answer is
        // refused.
        const std::string response = http::server::md5_hex({ha1, ":", m_nonce, ":", nc, ":cn0:auth:", ha2});
        return RawExchange(m_port, "GET " + requestUri + " HTTP/1.0\r\nAuthorization: Digest username=\"operator\", realm=\"" +
                                       realm + "\", nonce=\"" + m_nonce + "\", uri=\"" + headerUri +
                                       "\", qop=auth, nc=" + nc + ", cnonce=\"cn0\", response=\"" + response +
                                       "\"\r\n\r\n");
    }
    std::string m_nonce;

private:
    unsigned short m_port;
};

// An empty answer, such as from a closed connection, counts as not OK.
bool IsOk(const std::string& answer)
{
    return answer.rfind("HTTP/1.0 200 OK\r\n", 0) == 0;
}

TEST_F(WebServerTest, DigestChecksRealmUriAndNonceCount)
{
    StartServer(FakeUsersStore::load_result::read, kUsers);
    DigestClient client(Port());
    // This also stops the test when no challenge was found, since the refusals below would then
    // prove nothing.
    ASSERT_EQ(client.m_nonce.size(), 48u);
    const std::string realm = "Marlevo Remote Interface";
    // Apart from the deliberate replay, each request takes a higher count, so a refusal comes from
    // the one field that was changed. The last request shows that the refusals in between did not
    // use up the nonce.
    EXPECT_TRUE(IsOk(client.Request("/index.html", "/index.html", realm, "00000001")));
    EXPECT_FALSE(IsOk(client.Request("/index.html", "/index.html", realm, "00000001")));  // replayed count
    EXPECT_FALSE(IsOk(client.Request("/index.html", "/index.html", "Other realm", "00000002")));
    EXPECT_FALSE(IsOk(client.Request("/app.js", "/index.html", realm, "00000003")));  // uri of another request
    EXPECT_FALSE(IsOk(client.Request("/index.html", "/index.html", realm, "00000004", "wrong")));
    EXPECT_TRUE(IsOk(client.Request("/index.html", "/index.html", realm, "00000005")));
}

TEST_F(WebServerTest, DigestWithoutServerNonceIsRefused)
{
    StartServer(FakeUsersStore::load_result::read, kUsers);
    // Old clients sent the password as response with no nonce; that is no proof of anything.
    EXPECT_FALSE(IsOk(RawExchange(
        Port(), "GET / HTTP/1.0\r\nAuthorization: Digest username=\"guest\", response=\"\"\r\n\r\n")));
    // Here each field of a Digest answer is present, but the nonce was made up and not handed out
    // by this server, which is enough for a refusal.
    EXPECT_FALSE(IsOk(RawExchange(Port(), "GET / HTTP/1.0\r\nAuthorization: Digest username=\"guest\", "
                                          "nonce=\"00000000000000000000000000000000000000000000000a\", "
                                          "uri=\"/\", realm=\"Marlevo Remote Interface\", qop=auth, nc=00000001, "
                                          "cnonce=\"c\", response=\"d41d8cd98f00b204e9800998ecf8427e\"\r\n\r\n")));
}

// The list never changes while the server runs: a store it was read from already
// holds it and is not written over; a missing one is created at destruction.
TEST_F(WebServerTest, UsersThatWereReadAreNotWrittenBack)
{
    StartServer(FakeUsersStore::load_result::read, kUsers);
    // The saved lists are held outside the server, so they can still be looked at once it is gone.
    m_server.reset();
    EXPECT_TRUE(m_saved->empty());
}

TEST_F(WebServerTest, AMissingUsersStoreIsCreatedAtDestruction)
{
    StartServer(FakeUsersStore::load_result::missing);
    // Nothing may be written while the server runs; the single write comes with its destruction
    // and holds an empty list.
    EXPECT_TRUE(m_saved->empty());
    m_server.reset();
    // An assertion that ends the test, because the next line reads the first element.
    ASSERT_EQ(m_saved->size(), 1u);
    EXPECT_TRUE((*m_saved)[0].empty());
}

}  // namespace
