// The subtitle dialog's language table against ISO 639-2 as Debian's
// iso-codes package ships it: every code the standard knows carries the
// standard's English name; the few others are withdrawn codes that receivers
// still send, and the two audio pseudo-languages close the table.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <string>

#include <json/json.h>

#include "processors/SubtitleLanguages.h"

namespace subtitlelanguagetest {
namespace {

constexpr const char* kIso6392 = "/usr/share/iso-codes/json/iso_639-2.json";

// Code -> name of every ISO 639-2 entry, by its terminology and its bibliographic code.
std::map<std::string, std::string> StandardNames()
{
    std::map<std::string, std::string> names;
    std::ifstream file(kIso6392);
    Json::Value root;
    Json::CharReaderBuilder reader;
    std::string errors;
    if (!file || !Json::parseFromStream(reader, file, &root, &errors))
        return names;
    for (const Json::Value& entry : root["639-2"]) {
        names[entry["alpha_3"].asString()] = entry["name"].asString();
        if (entry.isMember("bibliographic"))
            names[entry["bibliographic"].asString()] = entry["name"].asString();
    }
    return names;
}

TEST(SubtitleLanguagesTest, NamesAreTheStandardsAndOnlyWithdrawnCodesAreOutsideIt)
{
    const std::map<std::string, std::string> standard = StandardNames();
    ASSERT_GT(standard.size(), 400u) << kIso6392 << " (package iso-codes, scripts/setup.sh) did not read";
    // Withdrawn or informal codes, with the names they had.
    const std::map<std::string, std::string> outside = {
        {"ajm", "Aljamia"},  {"gbr", "English"},        {"esp", "Esperanto"},      {"eth", "Ethiopic"},
        {"gai", "Irish"},    {"iri", "Irish"},          {"gdh", "Gaelic (Scots)"}, {"gae", "Gaelic (Scots)"},
        {"scr", "Croatian"}, {"scc", "Serbian"},        {"jaw", "Javanese"},       {"max", "Manx"},
        {"mol", "Moldavian"}, {"2ch", "2 Channels"},    {"dd.", "Dolby Digital"}};
    std::set<std::string> seen;
    for (const CSubtitleLanguage& language : g_subtitleLanguages) {
        const std::string code = language.code;
        SCOPED_TRACE(code);
        EXPECT_EQ(code.size(), 3u);
        EXPECT_TRUE(seen.insert(code).second) << "listed once";
        const auto known = standard.find(code);
        if (known != standard.end()) {
            EXPECT_EQ(known->second, language.name);
            EXPECT_EQ(outside.count(code), 0u) << "the standard knows it now";
        } else {
            ASSERT_EQ(outside.count(code), 1u) << "neither in ISO 639-2 nor a known withdrawn code";
            EXPECT_EQ(outside.at(code), language.name);
        }
    }
    EXPECT_EQ(seen.size(), kSubtitleLanguageCount);
}

TEST(SubtitleLanguagesTest, OrderAndPrefixSearch)
{
    const struct {
        const char* prefix;
        const char* code;  // null: none
    } cases[] = {
        {"aar", "aar"},  // first
        {"eng", "eng"},  // the dialog's default
        {"en", "eng"},   // the first code with that prefix, "enm" after it
        {"2ch", "2ch"},
        {"dd", "dd."},   // last
        {"xyz", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prefix);
        const int index = FindSubtitleLanguage(c.prefix);
        if (!c.code) {
            EXPECT_EQ(index, -1);
            continue;
        }
        ASSERT_GE(index, 0);
        EXPECT_STREQ(g_subtitleLanguages[size_t(index)].code, c.code);
    }
    EXPECT_EQ(FindSubtitleLanguage("aar"), 0);
    EXPECT_EQ(FindSubtitleLanguage("dd."), int(kSubtitleLanguageCount) - 1);
    // Terminology and bibliographic codes of one language sit side by side, one name for both.
    const int german = FindSubtitleLanguage("deu");
    EXPECT_STREQ(g_subtitleLanguages[size_t(german) + 1].code, "ger");
    EXPECT_STREQ(g_subtitleLanguages[size_t(german)].name, "German");
    EXPECT_STREQ(g_subtitleLanguages[size_t(german) + 1].name, "German");
}

}  // namespace
}  // namespace subtitlelanguagetest
