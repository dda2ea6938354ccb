// The "/json.htm" commands: read and set the audio levels, list the controllers; and the
// level table exported as a sheet.
#pragma once

#include <string>

namespace http::server {

class IAudioLevelEngine;
class cWebSite;

// Runs the command named by the request's parameter "command" and gives the reply text.
// `engine` may be null (no engine attached): every command then answers "ERR".
std::string RunJsonCommand(IAudioLevelEngine* engine, cWebSite& site);
// "/export.xls": one tab-separated line per controlled audio PID (output, PID, name,
// language, level), under a heading line; spreadsheet programs open it as a sheet.
std::string ExportLevelSheet(IAudioLevelEngine* engine);

}  // namespace http::server
