// Where the web server keeps its users between runs (the users file in the product).
#pragma once

#include <string>
#include <vector>

#include "web/WebUser.h"

namespace http::server {

class IWebUsersStore {
public:
    enum class load_result {
        read,        // the users are in the list (it may be empty)
        missing,     // no store at all: the list is empty and the site asks no credentials
        unreadable,  // present but not readable or not valid: `why` says what failed
    };
    virtual ~IWebUsersStore() = default;
    virtual load_result Load(std::vector<WebUser>& users, std::string& why) = 0;
    virtual bool Save(const std::vector<WebUser>& users) = 0;
};

}  // namespace http::server
