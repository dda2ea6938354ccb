/*
 * Turns an Authorization header into auth_fields, and issues and checks the nonces that Digest
 * clients answer with. parse_authorization picks the scheme and only fills the fields: Basic goes
 * through base64_decode, Digest through read_digest_items, and neither path judges the
 * credentials. A nonce is a readable stamp followed by an MD5 over the object's secret and that
 * stamp, so check_nonce recomputes it with sign instead of looking it up. check adds the replay
 * test: once the nonce itself is valid, its count is recorded in m_lastCount, through take_count
 * when the nonce is already known there.
 */
#include "web/Credentials.h"

#include <array>
#include <cctype>
#include <cstring>
#include <random>

#include "web/RequestHandler.h"

namespace http::server {

namespace {

// ---- MD5, RFC 1321 ----

struct md5_context {
    // The starting values the standard prescribes. A context serves one digest only, because
    // md5_final feeds the padding into it.
    std::array<uint32_t, 4> state{0x67452301u, 0xefcdab89u, 0x98badcfeu, 0x10325476u};
    uint64_t length = 0;  // bytes
    std::array<unsigned char, 64> block{};
};

uint32_t rotate_left(uint32_t x, int n)
{
    // n must lie between 1 and 31, since a shift by 32 is undefined; the amounts in kShift run
    // from 4 to 23.
    return (x << n) | (x >> (32 - n));
}

// Mixes one block into the state. It reads 64 bytes, so it may only be given a full block.
void md5_transform(std::array<uint32_t, 4>& state, const unsigned char* block)
{
    static constexpr uint32_t kSine[64] = {
        0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
        0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
        0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
        0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
        0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
        0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
        0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
        0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};
    static constexpr int kShift[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                                       5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                                       4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                                       6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};
    uint32_t words[16];
    for (int i = 0; i < 16; ++i) {
        // The words are little-endian whatever the host: bytes 01 02 03 04 give 0x04030201.
        words[i] = uint32_t(block[i * 4]) | uint32_t(block[i * 4 + 1]) << 8 | uint32_t(block[i * 4 + 2]) << 16 |
                   uint32_t(block[i * 4 + 3]) << 24;
    }
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    for (int i = 0; i < 64; ++i) {
        uint32_t f;
        int g;
        if (i < 16) {
            f = (b & c) | (~b & d);
            g = i;
        } else if (i < 32) {
            f = (d & b) | (~d & c);
            // Each later round visits all sixteen words in another order: steps 16, 17 and 18 read
            // words 1, 6 and 11.
            g = (5 * i + 1) % 16;
        } else if (i < 48) {
            f = b ^ c ^ d;
            g = (3 * i + 5) % 16;
        } else {
            f = c ^ (b | ~d);
            g = (7 * i) % 16;
        }
        // The old d must be saved before c overwrites it; a is replaced last because the sum for b
        // still needs its old value.
        const uint32_t next = d;
        d = c;
        c = b;
        b = b + rotate_left(a + f + kSine[i] + words[g], kShift[i]);
        a = next;
    }
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
}

void md5_update(md5_context& ctx, const unsigned char* data, size_t size)
{
    // The fill level of the block is derived from the length, so it must be read before the length
    // grows: after 70 bytes, 6 are waiting in the block.
    size_t used = ctx.length % 64;
    ctx.length += size;
    while (size > 0) {
        const size_t take = std::min(size, 64 - used);
        std::memcpy(ctx.block.data() + used, data, take);
        used += take;
        data += take;
        size -= take;
        // A block is consumed as soon as it is full, so fewer than 64 bytes wait between calls;
        // md5_final relies on this.
        if (used == 64) {
            md5_transform(ctx.state, ctx.block.data());
            used = 0;
        }
    }
}

std::array<unsigned char, 16> md5_final(md5_context& ctx)
{
    // Taken before the padding goes in, because md5_update counts the padding bytes as well.
    const uint64_t bits = ctx.length * 8;
    static constexpr unsigned char kPadding[64] = {0x80};
    const size_t used = ctx.length % 64;
    // Pads to 56 bytes modulo 64, always with at least the 0x80 byte. With 10 bytes used it adds
    // 46; with 60 used it adds 60 and spills into a further block. The most it adds is 64, the
    // size of kPadding.
    md5_update(ctx, kPadding, used < 56 ? 56 - used : 120 - used);
    unsigned char lengthBytes[8];
    for (int i = 0; i < 8; ++i)
        lengthBytes[i] = static_cast<unsigned char>(bits >> (8 * i));
    // These eight bytes fill the last block exactly, so the state is final after this call.
    md5_update(ctx, lengthBytes, 8);
    std::array<unsigned char, 16> digest{};
    for (int i = 0; i < 16; ++i)
        digest[i] = static_cast<unsigned char>(ctx.state[i / 4] >> (8 * (i % 4)));
    return digest;
}

std::string md5_digest_to_hex(const std::array<unsigned char, 16>& digest)
{
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    for (unsigned char byte : digest) {
        // High digit first and in lower case; nonces are compared as text, so the case matters.
        text.push_back(kHex[byte >> 4]);
        text.push_back(kHex[byte & 15]);
    }
    return text;
}

// ---- Header reading ----

bool starts_with_ignoring_case(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        // Only the text is lowered, so the prefix must be passed in lower case.
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
            return false;
    }
    return true;
}

void skip_blanks(std::string_view text, size_t& pos)
{
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t'))
        ++pos;
}

// Reads `name=value` and `name="quoted \" value"` items separated by commas.
void read_digest_items(std::string_view text, auth_fields& fields)
{
    size_t pos = 0;
    while (pos < text.size()) {
        skip_blanks(text, pos);
        // Each pass moves beyond one equals sign, so the loop ends. A tail without one is dropped,
        // while the items read before it stay.
        const size_t equals = text.find('=', pos);
        if (equals == std::string_view::npos)
            return;
        std::string name(text.substr(pos, equals - pos));
        while (!name.empty() && (name.back() == ' ' || name.back() == '\t'))
            name.pop_back();
        if (name.empty())
            return;
        pos = equals + 1;
        skip_blanks(text, pos);
        std::string value;
        if (pos < text.size() && text[pos] == '"') {
            ++pos;
            // Commas and blanks inside the quotes belong to the value, and a backslash takes the
            // next character literally. If the closing quote is missing, pos ends one past the
            // text; the bounds tests below and the loop condition allow for that.
            for (; pos < text.size() && text[pos] != '"'; ++pos) {
                if (text[pos] == '\\' && pos + 1 < text.size())
                    ++pos;
                value.push_back(text[pos]);
            }
            ++pos;  // the closing quote
        } else {
            while (pos < text.size() && text[pos] != ',' && text[pos] != ' ' && text[pos] != '\t')
                value.push_back(text[pos++]);
        }
        skip_blanks(text, pos);
        if (pos < text.size() && text[pos] == ',')
            ++pos;
        static constexpr std::pair<const char*, std::optional<std::string> auth_fields::*> kKnown[] = {
            {"username", &auth_fields::username}, {"realm", &auth_fields::realm},
            {"uri", &auth_fields::uri},           {"cnonce", &auth_fields::cnonce},
            {"response", &auth_fields::response}, {"qop", &auth_fields::qop},
            {"nc", &auth_fields::nc},             {"nonce", &auth_fields::nonce},
            {"algorithm", &auth_fields::algorithm}};
        for (const auto& [known, member] : kKnown) {
            // Names match in exact case and unknown ones are skipped. The first of repeated items
            // wins. At most one entry matches, so the value is moved once.
            if (name == known && !(fields.*member))
                fields.*member = std::move(value);
        }
    }
}

int hex_digit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    const int lower = std::tolower(static_cast<unsigned char>(c));
    return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}

// Reads exactly `text.size()` hexadecimal digits; false on any other character.
bool read_hex(std::string_view text, uint64_t& value)
{
    value = 0;
    for (char c : text) {
        const int digit = hex_digit(c);
        if (digit < 0)
            return false;
        // Nothing stops digits from being shifted out at the top: callers must pass at most 16,
        // and here they pass 16 or 8.
        value = value << 4 | static_cast<uint64_t>(digit);
    }
    return true;
}

int base64_value(char c)
{
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    // strchr also finds the terminating zero, which would otherwise count as value 64.
    if (c == '\0')
        return -1;
    const char* found = std::strchr(kAlphabet, c);
    return found ? static_cast<int>(found - kAlphabet) : -1;
}

}  // namespace

std::string md5_hex(std::initializer_list<std::string_view> parts)
{
    md5_context ctx;
    for (std::string_view part : parts)
        md5_update(ctx, reinterpret_cast<const unsigned char*>(part.data()), part.size());
    return md5_digest_to_hex(md5_final(ctx));
}

// Stops at the first character outside the alphabet, the padding sign included, and returns what
// was decoded up to there; bad input is not reported.
std::string base64_decode(std::string_view text)
{
    std::string out;
    uint32_t group = 0;
    int count = 0;
    for (char c : text) {
        const int value = base64_value(c);
        if (value < 0)
            break;
        group = group << 6 | static_cast<uint32_t>(value);
        if (++count == 4) {
            out.push_back(static_cast<char>(group >> 16));
            out.push_back(static_cast<char>(group >> 8));
            out.push_back(static_cast<char>(group));
            group = 0;
            count = 0;
        }
    }
    // Two leftover characters hold 12 bits: one byte and 4 spare bits. For "TQ==" the group is 19
    // * 64 + 16 = 1232, and 1232 >> 4 is 77, "M". Three hold 18 bits, two bytes and 2 spare. A
    // single leftover character is too short for a byte and is dropped.
    if (count == 2) {
        out.push_back(static_cast<char>(group >> 4));
    } else if (count == 3) {
        out.push_back(static_cast<char>(group >> 10));
        out.push_back(static_cast<char>(group >> 2));
    }
    return out;
}

bool constant_time_equals(std::string_view a, std::string_view b)
{
    const size_t longest = std::max(a.size(), b.size());
    // The lengths must count on their own: the shorter text is read as if padded with zeros, so a
    // text ending in zero bytes could otherwise equal its shorter form.
    unsigned difference = a.size() == b.size() ? 0u : 1u;
    for (size_t i = 0; i < longest; ++i) {
        const unsigned char x = i < a.size() ? static_cast<unsigned char>(a[i]) : 0;
        const unsigned char y = i < b.size() ? static_cast<unsigned char>(b[i]) : 0;
        difference |= x ^ y;
    }
    return difference == 0;
}

bool parse_authorization(const request& req, auth_fields& fields)
{
    const std::string* value = find_header(req, "Authorization");
    if (!value || value->size() > kMaxAuthorizationLength)
        return false;
    const std::string_view text(*value);
    if (starts_with_ignoring_case(text, "basic ")) {
        const std::string decoded = base64_decode(text.substr(6));
        // The first colon separates, so "joe:a:b" gives the user "joe" and the password "a:b".
        const size_t colon = decoded.find(':');
        if (colon == std::string::npos)
            return false;
        fields.scheme = auth_fields::basic;
        fields.username = decoded.substr(0, colon);
        fields.response = decoded.substr(colon + 1);
        return true;
    }
    if (starts_with_ignoring_case(text, "digest ")) {
        fields.scheme = auth_fields::digest;
        read_digest_items(text.substr(7), fields);
        // The other Digest fields may still be empty, so callers must test each one before use.
        return fields.username.has_value();
    }
    return false;
}

// ---- Nonces ----

digest_nonces::digest_nonces() : m_epoch(clock::now())
{
    // Drawn anew for each object, so nonces signed before a restart no longer match and come back
    // as invalid.
    std::random_device random;
    for (int i = 0; i < 4; ++i)
        m_secret += std::to_string(random());
}

std::string digest_nonces::sign(uint64_t stamp) const
{
    // Sixteen digits and the terminator. The fixed width makes every nonce 16 + 32 = 48 characters
    // and lets check_nonce cut the stamp off by position.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(stamp));
    return std::string(text) + md5_hex({m_secret, ":", text});
}

// The stamp holds the milliseconds since the server started above a running sequence, so
// two challenges answered in the same millisecond still get different nonces: a browser
// answers each challenge with its own count starting at 1, and a shared nonce would make
// the second answer look like a replay.
std::string digest_nonces::issue(clock::time_point now)
{
    const auto issued = std::chrono::duration_cast<std::chrono::milliseconds>(now - m_epoch).count();
    // The masked count fills the low 20 bits: 5 ms after the start with count 3, the stamp is
    // 0x500003. It wraps after 1048576 nonces.
    const uint64_t sequence = m_issuedCount++ & kSequenceMask;
    return sign((static_cast<uint64_t>(issued) << kSequenceBits) | sequence);
}

digest_nonces::verdict digest_nonces::check_nonce(std::string_view nonce, clock::time_point now) const
{
    if (nonce.size() != 48)
        return invalid;
    uint64_t issued = 0;
    if (!read_hex(nonce.substr(0, 16), issued))
        return invalid;
    // The stamp is believed only once its hash matches. As whole texts are compared, a stamp in
    // upper-case digits is refused too.
    if (!constant_time_equals(sign(issued), nonce))
        return invalid;
    // Shifting the sequence out leaves the milliseconds. A genuine nonce that is too old, or ahead
    // of now, is stale rather than invalid.
    const auto age = now - (m_epoch + std::chrono::milliseconds(issued >> kSequenceBits));
    if (age < std::chrono::seconds(0) || age > kLifetime)
        return stale;
    return valid;
}

// Dropping these entries cannot let a replay through, because check refuses an expired nonce
// before it looks at the counts.
void digest_nonces::forget_expired(clock::time_point now)
{
    for (auto it = m_lastCount.begin(); it != m_lastCount.end();) {
        if (check_nonce(it->first, now) != valid)
            it = m_lastCount.erase(it);
        else
            ++it;
    }
}

digest_nonces::verdict digest_nonces::check(std::string_view nonce, std::string_view nc, clock::time_point now)
{
    // Comes first so that only nonces signed here can take up room in the map.
    const verdict nonceVerdict = check_nonce(nonce, now);
    if (nonceVerdict != valid)
        return nonceVerdict;
    if (nc.size() != 8)
        return invalid;
    uint64_t count = 0;
    if (!read_hex(nc, count))
        return invalid;
    if (count == 0)
        return invalid;
    auto found = m_lastCount.find(nonce);
    if (found != m_lastCount.end())
        return take_count(found->second, static_cast<uint32_t>(count)) ? valid : invalid;
    // The sweep hashes every tracked nonce again, so it waits until the map is full. If nothing
    // has expired, the new nonce is turned away: evicting a live one would forget its counts and
    // let them be used again.
    if (m_lastCount.size() >= kMaxTracked)
        forget_expired(now);
    if (m_lastCount.size() >= kMaxTracked)
        return stale;  // the client asks again with a fresh nonce once old ones expire
    // The first count to arrive need not be 1. If it is 3, the empty window still lets 1 and 2 in
    // later.
    m_lastCount.emplace(std::string(nonce), seen_counts{static_cast<uint32_t>(count), 0});
    return valid;
}

// Moves the window up for a new highest count, or marks a lower one inside it. From highest 5,
// count 8 shifts the window by 3 and sets bit 2 for the 5; a late 7 then has distance 1 and takes
// bit 0, and a second 7 is refused. A jump of exactly 64 is treated apart because shifting a
// 64-bit value by 64 is undefined.
bool digest_nonces::take_count(seen_counts& seen, uint32_t count)
{
    if (count > seen.highest) {
        const uint32_t shift = count - seen.highest;
        // The old highest moves into the window at the place of its distance.
        if (shift > kCountWindow)
            seen.below = 0;
        else
            seen.below = (shift == kCountWindow ? 0 : seen.below << shift) | (uint64_t{1} << (shift - 1));
        seen.highest = count;
        return true;
    }
    // Zero means the highest count came again. Beyond 64 there is no record left, so the count is
    // refused as possibly seen.
    const uint32_t distance = seen.highest - count;
    if (distance == 0 || distance > kCountWindow)
        return false;
    const uint64_t bit = uint64_t{1} << (distance - 1);
    if ((seen.below & bit) != 0)
        return false;
    seen.below |= bit;
    return true;
}

}  // namespace http::server
