// One printed page of the grid: the rows it holds (from the first row, with
// the group rows among them and the rows walked past, hidden ones included)
// and the band of columns it shows (the band's offset within the printed
// width, its width and its first and last column positions).
#pragma once

#include "platform/afxgdi/Geometry.h"

struct CKTGridPage {
    int nFirstRow = 0;
    int nRows = 0;
    int nGroupRows = 0;
    int nRowSlots = 0;
    int nOffsetX = 0;
    int nWidth = 0;
    int nFirstColumn = 0;
    int nLastColumn = 0;
    CRect rect;
};
