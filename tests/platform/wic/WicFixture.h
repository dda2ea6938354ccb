// Shared set-up of the imaging tests: the component model initialised, the
// imaging factory made through the class registry, and a reader of pixels.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "platform/wic/WinCodec.h"
#include "tests/platform/com/ComRef.h"

namespace marlevo::wic_test {

using com_test::Ref;

class WicFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
        ASSERT_EQ(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                   reinterpret_cast<void**>(&factory)),
                  S_OK);
    }
    void TearDown() override
    {
        factory.reset();
        CoUninitialize();
    }
    // All of a source's pixels, with its size.
    static std::vector<uint32_t> Pixels(IWICBitmapSource* source, UINT* width = nullptr, UINT* height = nullptr)
    {
        UINT w = 0, h = 0;
        EXPECT_EQ(source->GetSize(&w, &h), S_OK);
        std::vector<uint32_t> pixels(size_t(w) * h);
        EXPECT_EQ(source->CopyPixels(nullptr, w * 4, UINT(pixels.size() * 4), reinterpret_cast<BYTE*>(pixels.data())), S_OK);
        if (width != nullptr) *width = w;
        if (height != nullptr) *height = h;
        return pixels;
    }

    Ref<IWICImagingFactory> factory;
};

}  // namespace marlevo::wic_test
