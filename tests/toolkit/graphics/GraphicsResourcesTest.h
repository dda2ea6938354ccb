// Tests of the back ends' images: the resources of fixtures/images.rc are
// the resource module while a test runs, and the small SVG drawing can be
// copied under a name whose extension is in capitals.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include <windows.h>

#include "platform/base/Files.h"
#include "platform/res/Resource.h"

HINSTANCE MarlevoResources_testgraphics();

class GraphicsResourcesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_previous = AfxGetResourceHandle();
        AfxSetResourceHandle(MarlevoResources_testgraphics());
    }
    void TearDown() override { AfxSetResourceHandle(m_previous); }
    // The copy's path in the build folder; the test removes it.
    static std::string UpperCaseSvgCopy(const std::string& name)
    {
        const std::string svgPath = std::string(MARLEVO_SOURCE_DIR) + "/tests/toolkit/graphics/fixtures/small.svg";
        const std::string upper = std::string(MARLEVO_BINARY_DIR) + "/" + name + ".SVG";
        EXPECT_TRUE(CopyFileA(svgPath.c_str(), upper.c_str(), FALSE));
        return upper;
    }

    HINSTANCE m_previous = nullptr;
};
