// A refused request tells nothing of which user names exist: an unknown name
// and a known one with a wrong answer are refused alike, down to the challenge
// that follows (how long each takes is measured in bench/bench_web_auth.cpp).
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "platform/base/ProgramClock.h"
#include "platform/testkit/ScopedProgramTime.h"
#include "web/Credentials.h"
#include "web/WebSite.h"

namespace {

using namespace http::server;

const std::string kRealm = "Marlevo Remote Interface";

std::string ChallengeOf(const reply& rep)
{
    for (const header& h : rep.headers)
        if (h.value.rfind("Digest ", 0) == 0)
            return h.value;
    return {};
}

class Refusals : public ::testing::Test {
protected:
    Refusals() : m_site("127.0.0.1", "0", std::filesystem::temp_directory_path().string())
    {
        m_site.AddUser("operator", "pa:ss word");
        m_site.SetRealm(kRealm);
    }

    reply Send(const std::string& authorization)
    {
        request req;
        req.method = "GET";
        req.uri = "/index.html";
        if (!authorization.empty())
            req.headers.push_back({"Authorization", authorization});
        reply rep;
        m_site.Handler().handle_request(req, rep);
        return rep;
    }

    std::string Nonce()
    {
        const std::string challenge = ChallengeOf(Send(""));
        const size_t at = challenge.find("nonce=\"") + 7;
        return challenge.substr(at, challenge.find('"', at) - at);
    }

    static std::string Digest(const std::string& user, const std::string& nonce, const std::string& response)
    {
        return "Digest username=\"" + user + "\", realm=\"" + kRealm + "\", nonce=\"" + nonce +
               "\", uri=\"/index.html\", qop=auth, nc=00000001, cnonce=\"0a4f113b\", response=\"" + response + "\"";
    }

    // The site's nonces are dated on the program's clock from the start.
    marlevo::testkit::ScopedProgramTime m_time;
    cWebSite m_site;
};

// A wrong answer with a nonce that expired meanwhile: the known name and the
// unknown one both hear that the nonce is stale, so the client's retry looks
// the same for both.
TEST_F(Refusals, AnUnknownNameHearsWhatAKnownOneWithAWrongAnswerHears)
{
    const std::string nonce = Nonce();
    const std::string wrong(32, 'a');
    for (const char* name : {"operator", "nobody"})
        EXPECT_EQ(ChallengeOf(Send(Digest(name, nonce, wrong))).find("stale=true"), std::string::npos) << name;
    marlevo::base::SleepFor(digest_nonces::kLifetime + std::chrono::seconds(1));
    for (const char* name : {"operator", "nobody"}) {
        const reply rep = Send(Digest(name, nonce, wrong));
        EXPECT_EQ(rep.status, reply::unauthorized) << name;
        EXPECT_NE(ChallengeOf(rep).find("stale=true"), std::string::npos) << name;
    }
}

TEST_F(Refusals, OnlyTheRightAnswerOfAKnownNameIsLetIn)
{
    const std::string nonce = Nonce();
    const std::string ha1 = md5_hex({"operator", ":", kRealm, ":", "pa:ss word"});
    const std::string ha2 = md5_hex({"GET", ":", "/index.html"});
    const std::string right = md5_hex({ha1, ":", nonce, ":", "00000001", ":", "0a4f113b", ":", "auth", ":", ha2});
    EXPECT_EQ(Send(Digest("nobody", nonce, right)).status, reply::unauthorized);
    EXPECT_EQ(Send("Basic bm9ib2R5OnBhOnNzIHdvcmQ=").status, reply::unauthorized);  // nobody:pa:ss word
    EXPECT_NE(Send(Digest("operator", nonce, right)).status, reply::unauthorized);
    EXPECT_NE(Send("Basic b3BlcmF0b3I6cGE6c3Mgd29yZA==").status, reply::unauthorized);  // operator:pa:ss word
}

}  // namespace
