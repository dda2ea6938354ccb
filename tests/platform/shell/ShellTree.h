// A scratch home for shell tests: HOME points at it while a test runs.
//   home/Desktop/{notes.txt, Projects/, .secret}
//   home/docs/{A.txt, b.txt, .profile, c/sub/, D/, .cfg/, ro/ (read-only), link -> c}
//   home/long/<five 60-character folders>/leaf.txt (a path over 260 characters)
#pragma once

#include <gtest/gtest.h>

#include <string>

#include <shlobj.h>

namespace marlevo::test {

class ShellTree : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::string Home(const std::string& relative = {}) const
    {
        return relative.empty() ? m_home : m_home + "/" + relative;
    }
    std::string LongFolder() const { return m_longFolder; }
    static void MakeFolder(const std::string& path);
    static void MakeFile(const std::string& path, const std::string& text = "x");

    // The desktop's list for a host path (ParseDisplayName); null when it fails.
    LPITEMIDLIST Parse(const std::string& path) const { return ParseIn(m_desktop, path); }
    // The folder's list for a name or path; null when it fails.
    static LPITEMIDLIST ParseIn(IShellFolder* folder, const std::string& name);
    // The folder object for a host path.
    IShellFolder* Folder(const std::string& path) const;
    // Names of the folder's items (SHGDN_INFOLDER) in enumeration order.
    static std::vector<std::string> Enumerate(IShellFolder* folder, SHCONTF flags);
    static std::string DisplayName(IShellFolder* folder, LPCITEMIDLIST item, SHGDNF flags);

    IShellFolder* m_desktop = nullptr;

private:
    std::string m_root;
    std::string m_home;
    std::string m_longFolder;
    std::string m_savedHome;
    bool m_hadHome = false;
};

// Frees an item-id list when it goes out of scope.
struct ScopedList {
    LPITEMIDLIST list = nullptr;
    ScopedList() = default;
    explicit ScopedList(LPITEMIDLIST l) : list(l) {}
    ScopedList(const ScopedList&) = delete;
    ScopedList& operator=(const ScopedList&) = delete;
    ~ScopedList() { ILFree(list); }
    LPITEMIDLIST* operator&() { return &list; }
    operator LPITEMIDLIST() const { return list; }
};

}  // namespace marlevo::test
