// The "/json.htm" commands: read and set the audio levels, list the controllers; and the
// level table exported as a sheet.
#pragma once

#include <optional>
#include <string>

#include "web/AudioLevelEngine.h"

namespace http::server {

class cWebSite;

// The last "getALCSetup" answer with the engine's mark it was built under: asked for
// over and over, it is built again only once the engine's state has moved.
struct alc_setup_cache {
    std::optional<AlcSetupMark> mark;
    std::string text;
};

// Runs the command named by the request's parameter "command" and gives the reply text.
// `engine` may be null (no engine attached): every command then answers "ERR". With
// `cache`, a set-up answer is kept there and given again while the engine's mark holds.
std::string RunJsonCommand(IAudioLevelEngine* engine, cWebSite& site, alc_setup_cache* cache = nullptr);
// "/export.xls": one tab-separated line per controlled audio PID (output, PID, name,
// language, level), under a heading line; spreadsheet programs open it as a sheet.
std::string ExportLevelSheet(IAudioLevelEngine* engine);

}  // namespace http::server
