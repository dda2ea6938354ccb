/*
 * Checks rectangle arithmetic and then the device context wrapper, drawing on a canvas or in a
 * memory DC and reading pixels back. Much turns on ownership: a DC lent by a canvas is attached
 * and detached again, while one made by the wrapper goes with it. Pens and bitmaps are swapped
 * back out of a DC before they are destroyed, and two tests compare the number of live GDI objects
 * before and after.
 */
#include <gtest/gtest.h>

#include <afx.h>

#include "platform/gdi/SurfaceDc.h"
#include "platform/testkit/PixelCanvas.h"

using marlevo::testkit::PixelCanvas;

TEST(AfxGeometry, RectArithmetic)
{
    CRect r(10, 20, 30, 60);
    EXPECT_EQ(r.Width(), 20);
    EXPECT_EQ(r.Height(), 40);
    EXPECT_EQ(r.CenterPoint(), CPoint(20, 40));
    EXPECT_TRUE(r.PtInRect(CPoint(10, 20)));
    EXPECT_FALSE(r.PtInRect(CPoint(30, 59))) << "right edge excluded";
    CRect i;
    EXPECT_FALSE(i.IntersectRect(r, CRect(30, 20, 40, 60)));
    EXPECT_TRUE(i.IsRectEmpty());
    CRect u;
    u.UnionRect(CRect(0, 0, 0, 0), r);
    EXPECT_EQ(u, r) << "an empty rectangle takes no part in a union";
    CRect s;
    // The cut spans the full height, so its 4 columns come off the left side.
    EXPECT_TRUE(s.SubtractRect(CRect(0, 0, 10, 10), CRect(0, 0, 4, 10)));
    EXPECT_EQ(s, CRect(4, 0, 10, 10));
    s.SubtractRect(CRect(0, 0, 10, 10), CRect(2, 2, 4, 4));
    EXPECT_EQ(s, CRect(0, 0, 10, 10)) << "a hole does not shrink the rectangle";
    CRect n(5, 5, 1, 1);
    n.NormalizeRect();
    EXPECT_EQ(n, CRect(1, 1, 5, 5));
    n.DeflateRect(1, 1);
    EXPECT_EQ(n.Size(), CSize(2, 2));
}

TEST(AfxDc, FillSolidRectAndDraw3dRect)
{
    PixelCanvas canvas(6, -5, 0);
    CDC dc;
    dc.Attach(canvas.dc());
    dc.Draw3dRect(CRect(0, 0, 6, 5), RGB(255, 255, 255), RGB(128, 128, 128));
    EXPECT_EQ(canvas.rgb(0, 0), 0xFFFFFFu);
    EXPECT_EQ(canvas.rgb(4, 0), 0xFFFFFFu);
    EXPECT_EQ(canvas.rgb(5, 0), 0x808080u) << "the top-right corner belongs to the dark side";
    EXPECT_EQ(canvas.rgb(0, 4), 0x808080u);
    EXPECT_EQ(canvas.rgb(2, 2), 0u);
    EXPECT_EQ(dc.GetBkColor(), RGB(128, 128, 128)) << "FillSolidRect leaves the background colour set";
    // The canvas owns the DC; without this the wrapper's destructor would delete it.
    dc.Detach();
}

TEST(AfxDc, SelectionReturnsThePreviousObject)
{
    PixelCanvas canvas(4, -4, 0);
    CDC dc;
    dc.Attach(canvas.dc());
    CPen red(PS_SOLID, 1, RGB(255, 0, 0));
    CPen* old = dc.SelectObject(&red);
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(old->m_hObject, GetStockObject(BLACK_PEN));
    EXPECT_EQ(dc.GetCurrentPen()->m_hObject, red.m_hObject);
    dc.MoveTo(0, 1);
    dc.LineTo(4, 1);
    // LineTo leaves out its end point, so x = 3 is the last pixel drawn.
    EXPECT_EQ(canvas.rgb(3, 1), 0xFF0000u);
    // The pen is destroyed before dc is, so it has to be out of the DC by then.
    dc.SelectObject(old);
    dc.Detach();
}

TEST(AfxDc, ABitmapPutBackThroughItsGeneralWrapperIsReleased)
{
    const size_t before = marlevo::gdi::LiveObjectCount();
    {
        CDC memory;
        ASSERT_TRUE(memory.CreateCompatibleDC(nullptr));
        CBitmap bitmap;
        ASSERT_TRUE(bitmap.CreateBitmap(8, 8, 1, 32, nullptr));
        // Held as a CGdiObject, so the next call takes the general overload and not the one for
        // bitmaps.
        CGdiObject* old = memory.SelectObject(&bitmap);
        EXPECT_EQ(memory.SelectObject(old)->m_hObject, bitmap.m_hObject);
        EXPECT_TRUE(bitmap.DeleteObject());
    }
    EXPECT_EQ(marlevo::gdi::LiveObjectCount(), before);
}

TEST(AfxDc, OwnedDcAndBitmapAreReleased)
{
    // Counted outside the inner block, so that the destructors have run by the second count.
    const size_t before = marlevo::gdi::LiveObjectCount();
    {
        CDC screen;
        ASSERT_TRUE(screen.CreateCompatibleDC(nullptr));
        CBitmap bitmap;
        ASSERT_TRUE(bitmap.CreateBitmap(8, 8, 1, 32, nullptr));
        CBitmap* old = screen.SelectObject(&bitmap);
        screen.PatBlt(0, 0, 8, 8, WHITENESS);
        EXPECT_EQ(screen.GetPixel(7, 7), RGB(255, 255, 255));
        screen.SelectObject(old);
    }
    EXPECT_EQ(marlevo::gdi::LiveObjectCount(), before);
}
