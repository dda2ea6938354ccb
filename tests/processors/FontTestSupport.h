// A throw-away application folder whose "Fonts" folder holds the pinned
// DejaVu Sans file (Debian fonts-dejavu-core), so that pixels are stable.
#pragma once

#include <filesystem>
#include <string>

constexpr const char* kPinnedFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class CFontFolder {
public:
    // Links the pinned font into <temp>/Fonts under each of `names`.
    explicit CFontFolder(std::initializer_list<const char*> names);
    ~CFontFolder();
    CFontFolder(const CFontFolder&) = delete;
    CFontFolder& operator=(const CFontFolder&) = delete;

    // The folder in the Win32 form the classes expect, trailing backslash included.
    std::string ApplicationFolder() const;
    const std::filesystem::path& Path() const { return m_root; }

private:
    std::filesystem::path m_root;
};
