/*
 * Appends formatted lines to a log file under a lock, and splits script text into command and
 * argument steps.
 */
#include "CallLog.h"

#include <cstdarg>
#include <cstdio>
#include <sstream>

void CCallLog::SetPath(const std::string& path) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_path = path;
}

void CCallLog::Add(const char* format, ...) {
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_path.empty())
        return;
    // Closing after each line flushes it, so a reader sees it while the object still lives.
    FILE* file = std::fopen(m_path.c_str(), "a");
    if (file == nullptr)
        return;
    va_list arguments;
    va_start(arguments, format);
    std::vfprintf(file, format, arguments);
    va_end(arguments);
    std::fputc('\n', file);
    std::fclose(file);
}

std::vector<CScriptStep> ParseScript(const std::string& text) {
    std::vector<CScriptStep> steps;
    std::stringstream all(text);
    std::string item;
    while (std::getline(all, item, ';')) {
        std::stringstream words(item);
        CScriptStep step;
        if (!(words >> step.command))
            continue;
        // Keeps inner spaces: "state 20 5" gives "state" and "20 5"; a lone word leaves the
        // argument empty.
        std::getline(words >> std::ws, step.argument);
        steps.push_back(step);
    }
    return steps;
}
