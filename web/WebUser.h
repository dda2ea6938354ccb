// A user of the web interface as the users file lists it.
#pragma once

#include <string>
#include <vector>

namespace http::server {

struct WebPermission {
    int source_id = 0;
    int pid = 0;
};

struct WebUser {
    std::string username;
    std::string password;  // as stored in the users file
    std::vector<WebPermission> permissions;
};

}  // namespace http::server
