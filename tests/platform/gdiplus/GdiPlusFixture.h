// Shared set-up of the 2-D graphics API tests: started for each test, a
// canvas to draw on, and strings as the API takes them.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/gdiplus/GdiPlus.h"
#include "platform/testkit/PixelCanvas.h"

namespace marlevo::gdiplus_test {

using namespace Gdiplus;

class GdiPlusTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GdiplusStartupInput input;
        ASSERT_EQ(GdiplusStartup(&token, &input, nullptr), Ok);
    }
    void TearDown() override { GdiplusShutdown(token); }

    ULONG_PTR token = 0;
};

inline std::u16string Wide(const char* text)
{
    std::u16string wide;
    for (const char* p = text; *p != 0; ++p) wide.push_back(static_cast<char16_t>(static_cast<unsigned char>(*p)));
    return wide;
}

// Channels of a 0xAARRGGBB pixel.
inline int A(uint32_t p) { return static_cast<int>(p >> 24); }
inline int R(uint32_t p) { return static_cast<int>((p >> 16) & 0xFF); }
inline int G(uint32_t p) { return static_cast<int>((p >> 8) & 0xFF); }
inline int B(uint32_t p) { return static_cast<int>(p & 0xFF); }

}  // namespace marlevo::gdiplus_test
