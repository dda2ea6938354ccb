/*
 * Builds a temporary application folder whose Fonts folder links to the pinned font, and removes
 * it with the object.
 */
#include "FontTestSupport.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <stdexcept>

CFontFolder::CFontFolder(std::initializer_list<const char*> names)
{
    if (!std::filesystem::exists(kPinnedFont)) {
        throw std::runtime_error(std::string("the pinned font is missing: ") + kPinnedFont +
                                 " (package fonts-dejavu-core)");
    }
    std::string pattern = (std::filesystem::temp_directory_path() / "marlevo-fonts-XXXXXX").string();
    // mkdtemp replaces the X's in place, so the string holds the real path afterwards.
    if (!mkdtemp(pattern.data())) {
        throw std::runtime_error("cannot create a temporary folder");
    }
    m_root = pattern;
    std::filesystem::create_directory(m_root / "Fonts");
    for (const char* name : names) {
        std::filesystem::create_symlink(kPinnedFont, m_root / "Fonts" / name);
    }
}

CFontFolder::~CFontFolder()
{
    std::error_code ignored;
    // The error_code form does not throw on a failed removal, which matters in a destructor. Links
    // are removed without touching the font itself.
    std::filesystem::remove_all(m_root, ignored);
}

std::string CFontFolder::ApplicationFolder() const
{
    // The platform maps "\" to "/" and a path without a drive stays rooted.
    std::string folder = m_root.string() + "/";
    for (char& c : folder) {
        if (c == '/') {
            c = '\\';
        }
    }
    return folder;
}
