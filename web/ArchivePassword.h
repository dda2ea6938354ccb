// The password of the content archive's entries. The build encrypts the archive with it
// and the file handler opens the entries with it; both take it from here.
#pragma once

#include <string>

namespace http::server {

std::string WebArchivePassword();

}  // namespace http::server
