// Descriptions loaded from a module's "DAVI_VISUAL_XML" resources, by number
// and by name; a resource the module lacks is one diagnostic line and leaves
// the container as it was.
#include <gtest/gtest.h>

#include <afx.h>

#include <algorithm>
#include <string>

#include "toolkit/gauges/KTSwitchImpl.h"
#include "toolkit/gauges/KTTextGaugeImpl.h"
#include "toolkit/visual/KTVisualContainer.h"

HINSTANCE MarlevoResources_visualtests();

namespace {

// The module's resources stand first while the test runs.
struct ResourceModule {
    HINSTANCE previous = AfxGetResourceHandle();
    ResourceModule() { AfxSetResourceHandle(MarlevoResources_visualtests()); }
    ~ResourceModule() { AfxSetResourceHandle(previous); }
};

void ExpectPanel(CKTVisualContainer& container)
{
    ASSERT_EQ(container.GetCount(), 2);
    const auto* text = dynamic_cast<CKTTextGaugeImpl*>(container.GetAt(0));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetText(), "Studio A");
    const auto* toggle = dynamic_cast<CKTSwitchImpl*>(container.GetAt(1));
    ASSERT_NE(toggle, nullptr);
    EXPECT_TRUE(toggle->GetState());
}

TEST(KTVisualResourceLoad, ByNumberAndByName)
{
    ResourceModule module;
    CKTVisualContainer byNumber;
    ASSERT_TRUE(byNumber.LoadFromXML(100u));
    ExpectPanel(byNumber);
    CKTVisualContainer byName;
    ASSERT_TRUE(byName.LoadFromXML("STUDIO"));
    ExpectPanel(byName);
}

TEST(KTVisualResourceLoad, MissingResourceIsOneLineAndChangesNothing)
{
    ResourceModule module;
    CKTVisualContainer container;
    ASSERT_TRUE(container.LoadFromXML("STUDIO"));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(container.LoadFromXML(101u));
    const std::string lines = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 1) << lines;
    EXPECT_NE(lines.find("resource 101"), std::string::npos) << lines;
    ExpectPanel(container);
}

}  // namespace
