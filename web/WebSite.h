// The site: users and realm, the archive password, the registries of pages and include
// codes, the parameters of the request being handled; owns the request handler and the
// listener. Thread contract: filled before the I/O thread starts, then used on it only.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "web/Listener.h"
#include "web/WebRequestHandler.h"
#include "web/WebUser.h"

namespace http::server {

struct request_target;

class cWebSite {
public:
    using content_function = std::function<const char*()>;

    // Who may use the site: anyone (no users configured), the listed users, or nobody
    // (the users file exists but could not be read, so nobody is let in by mistake).
    enum class access { open, users, closed };

    // Throws boost::system::system_error when the listener cannot be set up.
    cWebSite(const std::string& address, const std::string& port, const std::string& documentRoot);
    cWebSite(const cWebSite&) = delete;
    cWebSite& operator=(const cWebSite&) = delete;

    void AddUser(const std::string& name, const std::string& password);
    void AddInclude(const char* code, content_function function);
    void AddPage(const char* path, content_function function);
    void SetRealm(const std::string& realm) { m_realm = realm; }
    void SetArchivePassword(const std::string& password) { m_archivePassword = password; }
    void SetClosed(bool closed) { m_closed = closed; }

    // The first value of the parameter in the current request, or "". The reference is
    // shared by all calls: copy it before the next one.
    const std::string& GetParameter(const char* name);
    bool ServePage(const request_target& target, reply& rep);
    void ExpandIncludes(std::string& content);

    access Access() const;
    const std::vector<WebUser>& users() const { return m_users; }
    const std::string& realm() const { return m_realm; }
    const std::string& archive_password() const { return m_archivePassword; }
    listener& Listener() { return m_listener; }
    cWebRequestHandler& Handler() { return m_handler; }

private:
    bool ParseQuery(const std::string& query);

    std::vector<WebUser> m_users;
    std::string m_realm;
    std::string m_archivePassword;
    bool m_closed = false;
    std::map<std::string, content_function> m_includes;
    std::map<std::string, content_function> m_pages;
    std::vector<std::pair<std::string, std::string>> m_parameters;  // in the query's order
    std::string m_parameterResult;
    cWebRequestHandler m_handler;
    listener m_listener;
};

}  // namespace http::server
