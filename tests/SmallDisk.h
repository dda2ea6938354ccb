// A folder on a small disk of its own (a tmpfs mounted over it) for the life
// of the object, for the tests of what a full disk does to a writer. Mounting
// needs root; without it Mounted() is false and the test skips, saying why.
#pragma once

#include <sys/mount.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace marlevo::testfiles {

class CSmallDisk {
public:
    CSmallDisk(const std::string& folder, size_t bytes) : m_folder(folder)
    {
        ::mkdir(folder.c_str(), 0755);
        const std::string options = "size=" + std::to_string(bytes);
        if (::mount("tmpfs", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0)
            m_mounted = true;
        else
            m_why = std::string("no tmpfs could be mounted here: ") + std::strerror(errno);
    }
    ~CSmallDisk()
    {
        if (m_mounted)
            ::umount2(m_folder.c_str(), MNT_DETACH);
    }
    CSmallDisk(const CSmallDisk&) = delete;
    CSmallDisk& operator=(const CSmallDisk&) = delete;

    bool Mounted() const { return m_mounted; }
    const std::string& WhyNot() const { return m_why; }
    const std::string& Folder() const { return m_folder; }

    // Makes the disk read-only: nothing on it can be made, changed or removed.
    bool MakeReadOnly() const
    {
        return ::mount(nullptr, m_folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr) == 0;
    }

    // Takes what room is left (a file "filler"), so that the next write fails.
    void Fill() const
    {
        std::ofstream filler(m_folder + "/filler", std::ios::binary);
        const std::vector<char> block(4096, 0);
        for (int i = 0; i < (1 << 20) && filler.write(block.data(), std::streamsize(block.size())); ++i) {
        }
    }

private:
    std::string m_folder;
    std::string m_why;
    bool m_mounted = false;
};

}  // namespace marlevo::testfiles
