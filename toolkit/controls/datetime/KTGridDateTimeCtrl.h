// The in-place editor of a grid's date-time cell: a date-time control that
// hands every change to the cell it edits before telling the grid.
// Thread contract: user-interface thread only.
#pragma once

#include "toolkit/controls/datetime/KTDateTimeCtrl.h"

class CKTGridDateTimeCtrl : public CKTDateTimeCtrl {
    DECLARE_DYNAMIC(CKTGridDateTimeCtrl)

public:
    CKTGridDateTimeCtrl() = default;
    ~CKTGridDateTimeCtrl() override = default;

    // The edited cell takes the value at once; then the grid hears of it.
    LRESULT NotifyChanged() override;
};
