// The "/json.htm" commands: read and set the audio levels, list the controllers.
#pragma once

#include <string>

namespace http::server {

class IAudioLevelEngine;
class cWebSite;

// Runs the command named by the request's parameter "command" and gives the reply text.
// `engine` may be null (no engine attached): every command then answers "ERR".
std::string RunJsonCommand(IAudioLevelEngine* engine, cWebSite& site);

}  // namespace http::server
