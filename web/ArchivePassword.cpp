#include "web/ArchivePassword.h"

namespace http::server {

namespace {

// Kept as a readable resource text; blanks and line feeds become underscores so the
// password has no characters a command line or a zip tool would treat specially.
constexpr char kArchivePasswordResource[] = "Marlevo remote\ninterface 2970 content";

}  // namespace

std::string WebArchivePassword()
{
    std::string password = kArchivePasswordResource;
    for (char& c : password) {
        if (c == ' ' || c == '\n')
            c = '_';
    }
    return password;
}

}  // namespace http::server
