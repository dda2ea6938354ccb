// Reading and checking the credentials of the "Authorization" header: Basic, and Digest
// after RFC 7616 (MD5, qop "auth") with nonces this server issued.
#pragma once

#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/ProgramClock.h"
#include "web/HttpMessage.h"

namespace http::server {

// Work limit for one header value; a longer one is refused, never cut.
constexpr size_t kMaxAuthorizationLength = 8192;

struct auth_fields {
    enum scheme_type { none, basic, digest };
    scheme_type scheme = none;
    std::optional<std::string> username, realm, uri, cnonce, response, qop, nc, nonce, algorithm;
};

// True when a user name was found. Basic fills the user name and, in `response`, the password.
bool parse_authorization(const request& req, auth_fields& fields);
std::string base64_decode(std::string_view text);
std::string md5_hex(std::initializer_list<std::string_view> parts);
// Compares without an early exit, so the time taken does not tell how much matched.
bool constant_time_equals(std::string_view a, std::string_view b);

// The nonces of the Digest challenge: each carries its issue time and a keyed hash, so
// it is checked without being stored; the nonce counts seen per nonce are stored to refuse
// replays. A browser sends parallel requests with one nonce on several connections, so
// their counts may arrive out of order: a window of the last 64 counts below the highest
// is kept, and only a count seen before or older than the window is refused.
// Thread contract: I/O thread only.
class digest_nonces {
public:
    using clock = marlevo::base::ProgramClock;
    enum verdict { valid, stale, invalid };

    static constexpr std::chrono::seconds kLifetime{300};
    static constexpr size_t kMaxTracked = 4096;

    digest_nonces();
    std::string issue(clock::time_point now);
    // Accepts a nonce of ours within its lifetime whose count `nc` (8 hex digits) was not
    // seen with it before and lies within the window; records the count.
    verdict check(std::string_view nonce, std::string_view nc, clock::time_point now);
    // Used only to tell a stale nonce from a forged one before the count is known.
    verdict check_nonce(std::string_view nonce, clock::time_point now) const;

private:
    static constexpr unsigned kSequenceBits = 20;
    static constexpr uint64_t kSequenceMask = (uint64_t{1} << kSequenceBits) - 1;

    std::string sign(uint64_t stamp) const;
    void forget_expired(clock::time_point now);

    std::string m_secret;
    clock::time_point m_epoch;
    uint64_t m_issuedCount = 0;
    static constexpr uint32_t kCountWindow = 64;
    // The highest count seen, and one bit for each of the 64 counts below it (bit 0 the
    // count just below) that was seen too.
    struct seen_counts {
        uint32_t highest = 0;
        uint64_t below = 0;
    };
    static bool take_count(seen_counts& seen, uint32_t count);

    std::map<std::string, seen_counts, std::less<>> m_lastCount;
};

}  // namespace http::server
