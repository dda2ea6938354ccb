// Reads an archive entry encrypted with the zip format's traditional password cipher.
// The system's minizip is built without decryption, so the entry is read raw through it,
// deciphered here and inflated with zlib; the result is checked against the entry's CRC.
#pragma once

#include <string>

namespace http::server {

// Reads the entry the last successful locate selected. 0 on success, else a minizip
// error code (UNZ_BADPASSWORD... for a wrong password, UNZ_CRCERROR for damaged data).
int ReadEncryptedEntry(void* archive, const char* password, char* buffer, size_t bufferSize, std::string& content);

}  // namespace http::server
