/*
 * Reads and writes the web users as XML, a User element for each user with its Permission elements
 * inside. Load tells an absent file from an unusable one, since the server treats the two in
 * opposite ways. Save nests the elements just as Load looks them up, so a changed element name has
 * to change in both.
 */
#include "web/WebUsersFile.h"

#include <sys/stat.h>

#include "core/ConfigXml.h"
#include "platform/base/Path.h"

namespace http::server {

namespace {

constexpr const char* kRoot = "ReredivaRirazidoz";

bool FileExists(const std::string& path)
{
    struct stat info {};
    return stat(HostPath(path.c_str()).c_str(), &info) == 0;
}

WebUser ReadUser(const CConfigNode& node)
{
    WebUser user;
    node.ReadText("Username", user.username);
    node.ReadText("Password", user.password);
    for (const CConfigNode& permissionNode : node.Children("Permission")) {
        WebPermission permission;
        // Kept only when both numbers can be read: a SourceID of 3 without a PID adds nothing to
        // the user.
        if (permissionNode.ReadInt("SourceID", permission.source_id) && permissionNode.ReadInt("PID", permission.pid))
            user.permissions.push_back(permission);
    }
    return user;
}

}  // namespace

IWebUsersStore::load_result CWebUsersFile::Load(std::vector<WebUser>& users, std::string& why)
{
    // Emptied first, so a missing or unreadable file leaves no users of an earlier read behind.
    users.clear();
    if (!FileExists(m_path))
        return load_result::missing;
    CConfigFile file;
    if (!file.Load(m_path, kRoot)) {
        why = "\"" + m_path + "\" is not readable XML with the root element " + kRoot;
        return load_result::unreadable;
    }
    const CConfigNode list = file.Root().Child("Users");
    if (!list) {
        why = "\"" + m_path + "\" has no Users element";
        return load_result::unreadable;
    }
    for (const CConfigNode& node : list.Children("User")) {
        // A User without a Username element is passed over, and those after it still load.
        if (node.Child("Username"))
            users.push_back(ReadUser(node));
    }
    return load_result::read;
}

bool CWebUsersFile::Save(const std::vector<WebUser>& users)
{
    CConfigWriter writer(kRoot);
    writer.Open("Users");
    for (const WebUser& user : users) {
        writer.Open("User");
        writer.Key("Username", user.username);
        writer.Key("Password", user.password);
        for (const WebPermission& permission : user.permissions) {
            writer.Open("Permission");
            writer.Key("SourceID", permission.source_id);
            writer.Key("PID", permission.pid);
            writer.Close();
        }
        writer.Close();
    }
    writer.Close();
    return writer.Save(m_path);
}

}  // namespace http::server
