// Running the poppler-utils that read printed documents back: a command's
// standard output, and whether a tool is installed.
#pragma once

#include <cstdio>
#include <string>

namespace print_read_back {

// The command's standard output (empty when it could not run).
inline std::string Capture(const std::string& command)
{
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[512];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
            out.append(buffer, n);
        pclose(pipe);
    }
    return out;
}

inline bool HaveTool(const char* name)
{
    return !Capture(std::string("command -v ") + name + " 2>/dev/null").empty();
}

}  // namespace print_read_back
