/*
 * Cuts a rectangle at a point into one, two or four parts and rebuilds the part list at every
 * split, so parts of an earlier split do not linger.
 */
#include "toolkit/grid/KTGridDrawParts.h"

void CKTGridDrawParts::Add(int left, int top, int right, int bottom, DWORD mask)
{
    Part part;
    part.rect.SetRect(left, top, right, bottom);
    part.mask = mask;
    m_arrParts.Add(part);
}

int CKTGridDrawParts::SplitRect(const CRect& r, int x, int y)
{
    m_arrParts.RemoveAll();
    const bool splitX = x > r.left && x < r.right;
    const bool splitY = y > r.top && y < r.bottom;
    if (splitX && splitY) {
        Add(r.left, r.top, x, y, 1);
        Add(x, r.top, r.right, y, 2);
        Add(r.left, y, x, r.bottom, 4);
        Add(x, y, r.right, r.bottom, 8);
    } else if (splitX) {
        // This part covers both left quarters, so its mask is 1 + 4 = 5; the right part gets 2 + 8
        // = 10.
        Add(r.left, r.top, x, r.bottom, 5);
        Add(x, r.top, r.right, r.bottom, 10);
    } else if (splitY) {
        Add(r.left, r.top, r.right, y, 3);
        Add(r.left, y, r.right, r.bottom, 12);
    } else {
        Add(r.left, r.top, r.right, r.bottom, 15);
    }
    return GetCount();
}
