// The process's current directory, put back when this goes: for a test whose
// dialogs may move it (a file dialog follows the chosen folder). A test that
// left it in a folder removed afterwards would leave the next tests of the
// process in a directory that no longer exists.
#pragma once

#include <filesystem>
#include <system_error>

class CurrentDirectoryKept {
public:
    CurrentDirectoryKept()
    {
        std::error_code error;
        m_path = std::filesystem::current_path(error);
        if (error || !std::filesystem::is_directory(m_path, error))
            m_path = std::filesystem::temp_directory_path();  // an earlier test's folder is gone: start anew
    }
    ~CurrentDirectoryKept()
    {
        std::error_code ignored;
        std::filesystem::current_path(m_path, ignored);
    }
    CurrentDirectoryKept(const CurrentDirectoryKept&) = delete;
    CurrentDirectoryKept& operator=(const CurrentDirectoryKept&) = delete;

    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};
