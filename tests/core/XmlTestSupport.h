// Shared helpers of the XML tests: a scratch folder per test, whole-file
// reads and writes, and running the reference tools (xmllint, iconv).
#pragma once

#include <gtest/gtest.h>

#include <string>

class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::string Path(const std::string& name) const { return m_path + "/" + name; }
    const std::string& GetPath() const { return m_path; }
    int CountEntries() const;

private:
    std::string m_path;
};

void WriteFileBytes(const std::string& path, const std::string& bytes);
std::string ReadFileBytes(const std::string& path);
bool FileExists(const std::string& path);

struct CommandResult {
    int exitCode = -1;
    std::string output;  // standard output only
};
CommandResult RunCommand(const std::string& command);
std::string ShellQuote(const std::string& text);

// libxml2's verdict on a file, through xmllint.
bool XmllintAccepts(const std::string& path);
// libxml2's string value of an XPath expression over the file.
std::string XmllintString(const std::string& path, const std::string& xpath);
// Converts UTF-8 text to another encoding with iconv.
std::string IconvFromUtf8(const std::string& text, const std::string& encoding);

// A readable test name from a table row's reason: its words run together.
std::string CaseName(const char* why);
struct CaseNamer {
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        return CaseName(info.param.why);
    }
};
