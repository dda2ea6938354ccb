// One drawn piece of an appointment: the part of it a view (or a print
// object) shows on one row of days. A one-day appointment has one piece;
// one that spans days has a piece per row it crosses.
#pragma once

#include "platform/afxgdi/Geometry.h"

class CKTAppointmentDrawStruct {
public:
    // Bits of m_nFlags.
    enum : int { kHoldsBegin = 1, kHoldsEnd = 2, kHoldsBoth = kHoldsBegin | kHoldsEnd };

    CKTAppointmentDrawStruct() { ResetPiece(); }
    virtual ~CKTAppointmentDrawStruct() = default;
    CKTAppointmentDrawStruct(const CKTAppointmentDrawStruct&) = default;
    CKTAppointmentDrawStruct& operator=(const CKTAppointmentDrawStruct&) = default;

    // Empty rectangles, no flags, not visible, no tooltip.
    virtual void Reset() { ResetPiece(); }

    CRect m_rect;
    int m_nFlags = 0;
    BOOL m_bVisible = FALSE;

private:
    void ResetPiece()
    {
        m_rect.SetRectEmpty();
        m_nFlags = 0;
        m_bVisible = FALSE;
    }
};

// A view's piece: where its text goes (the strip left of the text is the
// leading bar), where an in-place edit goes, and whether the view had to
// clip the text (so a tooltip shows it whole).
class CKTAppointmentDrawStructEx : public CKTAppointmentDrawStruct {
public:
    CKTAppointmentDrawStructEx() { ResetExtra(); }

    void Reset() override
    {
        CKTAppointmentDrawStruct::Reset();
        ResetExtra();
    }

    BOOL m_bToolTipNeeded = FALSE;
    CRect m_rectEdit;
    CRect m_rectText;

private:
    void ResetExtra()
    {
        m_bToolTipNeeded = FALSE;
        m_rectEdit.SetRectEmpty();
        m_rectText.SetRectEmpty();
    }
};
