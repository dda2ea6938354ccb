// The languages a subtitle item may announce in its subtitling descriptor, in
// the order the settings dialog offers them: three-letter codes with their
// English names as ISO 639-2 gives them (both the terminology and the
// bibliographic code where the two differ, a few withdrawn codes that
// receivers still send), then the two audio pseudo-languages.
#pragma once

#include <array>
#include <cstddef>

struct CSubtitleLanguage {
    const char* code;  // three characters
    const char* name;
};

constexpr size_t kSubtitleLanguageCount = 458;

extern const std::array<CSubtitleLanguage, kSubtitleLanguageCount> g_subtitleLanguages;

// The position of the first entry whose code starts with `prefix`, or -1.
int FindSubtitleLanguage(const char* prefix);
