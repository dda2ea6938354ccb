// Inputs the fuzzers found (tests/toolkit/ribbon/findings), checked as they
// check them. "description-*": a description or a customisation that reads
// is written, read and written again to the same text. "constructor-*": a
// bar is built from the text exactly when the description's own reading,
// of the bar's part, accepts it; refused, the bar is left as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "tests/toolkit/ribbon/RibbonFrameHost.h"
#include "toolkit/ribbon/description/KTRibbonCustomizationInfo.h"
#include "toolkit/ribbon/description/KTRibbonInfo.h"
#include "toolkit/ribbon/description/KTTagManager.h"

namespace {

namespace fs = std::filesystem;
namespace rf = ribbon_fixture;

// The findings whose names begin with the prefix, as (name, bytes).
std::vector<std::pair<std::string, std::string>> Findings(const std::string& prefix)
{
    std::vector<std::pair<std::string, std::string>> found;
    for (const auto& entry : fs::directory_iterator(fs::path(MARLEVO_SOURCE_DIR) / "tests/toolkit/ribbon/findings")) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) != 0) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        found.emplace_back(name, std::string(std::istreambuf_iterator<char>(in), {}));
    }
    return found;
}

// Written, read and written again; empty when the text does not read.
template <class Description>
std::pair<CString, CString> WrittenTwice(const CString& text)
{
    Description first;
    if (!first.FromTag(text)) return {};
    CString written;
    first.ToTag(written);
    Description second;
    CString again;
    if (second.FromTag(written)) second.ToTag(again);
    return {written, again};
}

struct FormatScope {
    ~FormatScope() { CKTTagManager::s_format = saved; }
    int saved = CKTTagManager::s_format;
};

}  // namespace

TEST(RibbonDescriptionFindings, ASaveReadsBackToTheSameText)
{
    FormatScope format;
    const auto findings = Findings("description-");
    ASSERT_FALSE(findings.empty());
    for (const auto& [name, bytes] : findings) {
        SCOPED_TRACE(name);
        const CString text{std::string_view(bytes)};
        CKTTagManager::s_format = static_cast<int>(bytes.size() % 2);  // as the fuzzer picks the layout
        const auto [ribbon, ribbonAgain] = WrittenTwice<CKTRibbonInfo>(text);
        EXPECT_EQ(ribbonAgain, ribbon);
        const auto [customization, customizationAgain] = WrittenTwice<CKTRibbonCustomizationInfo>(text);
        EXPECT_EQ(customizationAgain, customization);
    }
}

TEST(RibbonDescriptionFindings, ABarIsBuiltExactlyWhenItsDescriptionReads)
{
    const auto findings = Findings("constructor-");
    ASSERT_FALSE(findings.empty());
    for (const auto& [name, bytes] : findings) {
        SCOPED_TRACE(name);
        rf::RibbonFrameHost host(96, 900, 500, FALSE);
        CKTRibbonInfo probe;
        probe.SetFlags(CKTRibbonInfo::kFlagRibbonBar);
        const BOOL readable = probe.FromTag(CString(bytes.c_str()));
        host.bar = std::make_unique<CKTRibbonBar>(TRUE);
        const BOOL built = host.bar->LoadFromBuffer(bytes.c_str());
        EXPECT_EQ(built, readable) << (probe.GetProblems().empty() ? "" : probe.GetProblems().front().GetString());
        if (!built) {
            EXPECT_EQ(host.bar->GetCategoryCount(), 0);
            continue;
        }
        EXPECT_TRUE(host.bar->CreateBar(host.frame, rf::kMainRibbonStyle, rf::kMainRibbonId));
        host.frame->RecalcLayout();
        rf::RibbonFrameHost::Pump();
    }
}
