// The users file of the web interface (Config\webserver.xml): users with their
// stored passwords and permissions. A file that exists but cannot be used is
// reported as unreadable, so the server refuses every request rather than opening up.
#pragma once

#include <string>
#include <vector>

#include "web/WebUsersStore.h"

namespace http::server {

class CWebUsersFile : public IWebUsersStore {
public:
    explicit CWebUsersFile(std::string path) : m_path(std::move(path)) {}

    load_result Load(std::vector<WebUser>& users, std::string& why) override;
    // Rewrites the file whole, atomically; false when it could not be written.
    bool Save(const std::vector<WebUser>& users) override;

    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

}  // namespace http::server
