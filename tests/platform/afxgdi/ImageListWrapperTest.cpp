/*
 * Adds a strip of two images to an image list, draws each through a wrapped DC, and checks that
 * the list's handle dies with its wrapper.
 */
#include <gtest/gtest.h>

#include <afx.h>

#include "platform/testkit/PixelCanvas.h"

using marlevo::testkit::PixelCanvas;

TEST(AfxImageList, OwnsItsListAndDrawsThroughTheDc)
{
    CBitmap strip;
    ASSERT_TRUE(strip.CreateBitmap(4, 2, 1, 32, nullptr));
    {
        CDC dc;
        dc.Attach(CreateCompatibleDC(nullptr));
        CBitmap* old = dc.SelectObject(&strip);
        dc.FillSolidRect(0, 0, 2, 2, RGB(255, 0, 255));
        dc.FillSolidRect(2, 0, 2, 2, RGB(0, 0, 255));
        // The strip must be out of the DC before the list takes it in.
        dc.SelectObject(old);
    }
    HIMAGELIST handle = nullptr;
    {
        CImageList list;
        ASSERT_TRUE(list.Create(2, 2, ILC_COLOR24 | ILC_MASK, 2, 2));
        handle = list.GetSafeHandle();
        // The strip, 4 pixels wide, yields two images of 2. Magenta becomes the mask, so image 0
        // leaves the grey canvas untouched.
        EXPECT_EQ(list.Add(&strip, RGB(255, 0, 255)), 0);
        EXPECT_EQ(list.GetImageCount(), 2);
        PixelCanvas canvas(2, -2, 0x00808080u);
        CDC target;
        target.Attach(canvas.dc());
        EXPECT_TRUE(list.Draw(&target, 0, CPoint(0, 0), ILD_TRANSPARENT));
        EXPECT_EQ(canvas.rgb(0, 0), 0x808080u);
        EXPECT_TRUE(list.Draw(&target, 1, CPoint(0, 0), ILD_TRANSPARENT));
        EXPECT_EQ(canvas.rgb(1, 1), 0x0000FFu);
        target.Detach();
    }
    EXPECT_EQ(ImageList_GetImageCount(handle), 0);  // destroyed with the wrapper
    EXPECT_FALSE(ImageList_Destroy(handle));
}
