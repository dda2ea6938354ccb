/*
 * Gives the XML tests temporary folders, whole-file access in binary mode and the output of
 * external commands. The xmllint and iconv helpers quote their arguments for the shell, run
 * through RunCommand and read its exit code and standard output. Some of them report a failed
 * command as a non-fatal GoogleTest failure and still return what they got.
 */
#include "XmlTestSupport.h"

#include <filesystem>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

ScratchFolder::ScratchFolder() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/marlevo-xml-XXXXXX";
    // mkdtemp creates the folder and writes its unique name over the six X's, so it needs the
    // string's own writable buffer. On failure m_path stays empty, and the destructor then removes
    // nothing.
    if (mkdtemp(pattern.data())) {
        m_path = pattern;
    }
}

ScratchFolder::~ScratchFolder() {
    if (!m_path.empty()) {
        { std::error_code removeError; std::filesystem::remove_all(m_path, removeError); }
    }
}

int ScratchFolder::CountEntries() const {
    int count = 0;
    if (DIR* dir = opendir(m_path.c_str())) {
        while (const dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            // The comparison adds 1 or 0. readdir also lists "." and "..", which must not count,
            // so a fresh folder gives 0.
            count += name != "." && name != "..";
        }
        closedir(dir);
    }
    return count;
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A file that cannot be opened yields an empty string, the same as an empty file.
std::string ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

bool FileExists(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

std::string ShellQuote(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) {
        // Nothing can be escaped inside single quotes, so a quote closes the string, adds an
        // escaped quote and opens it again: it's becomes 'it'\''s'.
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

CommandResult RunCommand(const std::string& command) {
    CommandResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        return result;
    }
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        // Appending by count keeps zero bytes, which iconv writes for encodings such as UTF-16.
        result.output.append(buffer, n);
    }
    const int status = pclose(pipe);
    // The exit code is valid only after a normal exit. A shell ended by a signal gives -1, the
    // same value as when popen fails.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

bool XmllintAccepts(const std::string& path) {
    // A missing xmllint also gives false, since the shell then exits with 127.
    return RunCommand("xmllint --noout " + ShellQuote(path) + " 2>/dev/null").exitCode == 0;
}

std::string XmllintString(const std::string& path, const std::string& xpath) {
    const CommandResult result =
        RunCommand("xmllint --xpath " + ShellQuote("string(" + xpath + ")") + " " + ShellQuote(path) + " 2>/dev/null");
    EXPECT_EQ(result.exitCode, 0) << "xmllint could not read " << path;
    std::string text = result.output;
    if (!text.empty() && text.back() == '\n') {
        text.pop_back();  // xmllint ends what it prints with a line break
    }
    return text;
}

std::string IconvFromUtf8(const std::string& text, const std::string& encoding) {
    // The folder lives until the function returns, so the input file is still there while iconv
    // reads it.
    ScratchFolder scratch;
    const std::string in = scratch.Path("in.txt");
    WriteFileBytes(in, text);
    const CommandResult result = RunCommand("iconv -f UTF-8 -t " + ShellQuote(encoding) + " " + ShellQuote(in));
    EXPECT_EQ(result.exitCode, 0) << "iconv could not convert to " << encoding;
    return result.output;
}

// Characters other than ASCII letters and digits are dropped, and the next letter becomes a
// capital: "lone '<' at the end" gives LoneAtTheEnd.
std::string CaseName(const char* why) {
    std::string name;
    bool upper = true;
    for (const char* p = why; *p; ++p) {
        const char c = *p;
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
            name += upper && c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
            upper = false;
        } else {
            upper = true;
        }
    }
    return name;
}
