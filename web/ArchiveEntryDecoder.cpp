/*
 * Turns one encrypted archive entry into its plain content in memory. The stored bytes are
 * collected whole, deciphered from the first header byte on, tested against one check byte, then
 * taken as they are or inflated, and finally compared with the entry's CRC. The caller's buffer
 * serves first for the raw reads and then for inflating. `content` is appended to after the last
 * check, so a failure leaves it as it was.
 */
#include "web/ArchiveEntryDecoder.h"

#include <minizip/unzip.h>
#include <zlib.h>

namespace http::server {

namespace {

constexpr size_t kEncryptionHeaderSize = 12;
constexpr int kBadPassword = UNZ_BADZIPFILE;

class zip_cipher {
public:
    explicit zip_cipher(const char* password) : m_table(get_crc_table())
    {
        // A null or empty password leaves the starting keys unchanged.
        for (const char* p = password; p && *p; ++p)
            update(static_cast<unsigned char>(*p));
    }

    unsigned char decrypt(unsigned char c)
    {
        const uint32_t temp = (m_keys[2] | 2) & 0xffff;
        const auto plain = static_cast<unsigned char>(c ^ ((temp * (temp ^ 1)) >> 8));
        // The keys advance with the plain byte, so bytes must be deciphered in order with none
        // left out.
        update(plain);
        return plain;
    }

private:
    uint32_t crc_step(uint32_t crc, unsigned char c) const
    {
        return static_cast<uint32_t>(m_table[(crc ^ c) & 0xff]) ^ (crc >> 8);
    }

    void update(unsigned char c)
    {
        m_keys[0] = crc_step(m_keys[0], c);
        m_keys[1] = (m_keys[1] + (m_keys[0] & 0xff)) * 134775813u + 1;
        m_keys[2] = crc_step(m_keys[2], static_cast<unsigned char>(m_keys[1] >> 24));
    }

    const z_crc_t* m_table;
    uint32_t m_keys[3] = {305419896u, 591751049u, 878082192u};
};

int inflate_raw(const std::string& data, std::string& content, char* buffer, size_t bufferSize)
{
    z_stream stream{};
    // The negative window size selects a bare deflate stream, as zip stores it, without zlib's
    // header and trailer.
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        return UNZ_INTERNALERROR;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    int result = Z_OK;
    while (result == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = static_cast<uInt>(bufferSize);
        result = inflate(&stream, Z_NO_FLUSH);
        content.append(buffer, bufferSize - stream.avail_out);
        if (result == Z_BUF_ERROR && stream.avail_in == 0)
            break;
    }
    inflateEnd(&stream);
    // Input that ends early stops with a result other than Z_STREAM_END and fails here, even if
    // some output was made.
    return result == Z_STREAM_END ? UNZ_OK : UNZ_BADZIPFILE;
}

}  // namespace

int ReadEncryptedEntry(void* archive, const char* password, char* buffer, size_t bufferSize, std::string& content)
{
    unz_file_info64 info{};
    int result = unzGetCurrentFileInfo64(archive, &info, nullptr, 0, nullptr, 0, nullptr, 0);
    if (result != UNZ_OK)
        return result;
    int method = 0;
    int level = 0;
    // The last argument asks for raw mode: minizip hands back the stored bytes without inflating
    // or checking them, hence the CRC comparison at the end.
    result = unzOpenCurrentFile2(archive, &method, &level, 1);
    if (result != UNZ_OK)
        return result;
    std::string raw;
    while ((result = unzReadCurrentFile(archive, buffer, static_cast<unsigned>(bufferSize))) > 0)
        raw.append(buffer, static_cast<size_t>(result));
    unzCloseCurrentFile(archive);
    if (result < 0)
        return result;
    if (raw.size() < kEncryptionHeaderSize)
        return UNZ_BADZIPFILE;

    zip_cipher cipher(password);
    // The 12 header bytes go through the cipher too, as they bring the keys to the state the data
    // needs.
    for (size_t i = 0; i < raw.size(); ++i)
        raw[i] = static_cast<char>(cipher.decrypt(static_cast<unsigned char>(raw[i])));
    const auto check = static_cast<unsigned char>(raw[kEncryptionHeaderSize - 1]);
    // The last header byte repeats the CRC's high byte, or the time's when the sizes
    // followed the data: a cheap first test of the password.
    const auto expected = static_cast<unsigned char>((info.flag & 8) ? (info.dosDate >> 8) : (info.crc >> 24));
    // With a CRC of 0xA1B2C3D4 and flag bit 3 clear, the byte must be 0xA1. A wrong password still
    // passes about once in 256 tries, so later checks remain necessary.
    if (check != expected)
        return kBadPassword;
    raw.erase(0, kEncryptionHeaderSize);

    std::string plain;
    if (method == 0) {
        plain = std::move(raw);
    } else if (method == Z_DEFLATED) {
        result = inflate_raw(raw, plain, buffer, bufferSize);
        if (result != UNZ_OK)
            return result;
    } else {
        return UNZ_BADZIPFILE;
    }
    const uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(plain.data()), static_cast<uInt>(plain.size()));
    if (crc != info.crc)
        return UNZ_CRCERROR;
    content += plain;
    return UNZ_OK;
}

}  // namespace http::server
