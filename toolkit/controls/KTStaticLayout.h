// The control layout of anchored children: each record keeps a child's
// place for a host of size zero and how much of the host's size change it
// moves and grows by. Values are kept at the creation DPI, or, for dialog-
// like hosts of a per-monitor aware process, in dialog units of the host's
// font, so that a DPI change lays out again without loss. All children move
// in one deferred batch, without copying bits or changing the z-order.
// Thread contract: user-interface thread only.
#pragma once

#include <vector>

#include "toolkit/controls/KTControlsLayout.h"

class CKTStaticLayout : public CKTControlsLayout {
    DECLARE_DYNCREATE(CKTStaticLayout)

public:
    // Move and size types.
    enum { kNone = 0, kHorizontal = 1, kVertical = 2, kBoth = 3 };

    struct XWndItem {
        HWND hWnd = nullptr;
        double x = 0, y = 0, width = 0, height = 0;  // layout units, for a host of size zero
        int moveType = kNone;
        int sizeType = kNone;
        int moveRatioX = 100, moveRatioY = 100;
        int sizeRatioX = 100, sizeRatioY = 100;
    };

    CKTStaticLayout() = default;

    BOOL Create(CWnd* host) override;
    BOOL BeginAddingItems() override;
    void AdjustLayout() override;
    CSize GetMinSize() const override;
    void SetMinSize(const CSize& size) override;
    void OnDpiChanged(int dpi) override;

    // FALSE when the layout is inactive, the window is not a child of the
    // host or already anchored.
    BOOL AddAnchor(HWND window, int moveType, int sizeType, int moveRatioX = 100, int moveRatioY = 100,
                   int sizeRatioX = 100, int sizeRatioY = 100);
    BOOL AddAnchorByID(UINT id, int moveType, int sizeType, int moveRatioX = 100, int moveRatioY = 100,
                       int sizeRatioX = 100, int sizeRatioY = 100);
    void SetActive(BOOL active) { m_bIsActive = active; }
    BOOL IsActive() const { return m_bIsActive; }
    BOOL IsBaseUnitsMode() const { return m_bBaseUnits; }
    CSize GetBaseUnits() const { return m_sizeBaseUnits; }
    const std::vector<XWndItem>& GetItems() const { return m_items; }

    // Dialog units and pixels for base units (w, h): w/4 across, h/8 down;
    // a value passes unchanged when a base unit is not positive.
    static int DialogUnitsToPixels(int value, const CSize& baseUnits, BOOL horizontal);
    static CSize DialogUnitsToPixelsSize(const CSize& size, const CSize& baseUnits);
    static CSize PixelsToDialogUnitsSize(const CSize& size, const CSize& baseUnits);
    // The average width ((extent of the 52 Latin letters / 26 + 1) / 2) and
    // height of the window's font; FALSE without a window or a font.
    static BOOL GetWindowFontCharSize(HWND window, CSize& size);
    static BOOL GetFontAverageCharSize(HDC dc, HFONT font, CSize& size);

protected:
    BOOL SetAnchorItem(HWND window, int moveType, int sizeType, int moveRatioX, int moveRatioY, int sizeRatioX,
                       int sizeRatioY);
    virtual void CorrectItem(XWndItem& item) const;
    virtual void ComputeItemBase(XWndItem& item) const;
    virtual CRect GetItemRect(const XWndItem& item) const;
    virtual CRect CalcItemRect(const XWndItem& item, UINT& flags) const;
    static void Normalise(int& type, int& ratioX, int& ratioY);

    std::vector<XWndItem> m_items;
    BOOL m_bBaseUnits = FALSE;
    CSize m_sizeBaseUnits{0, 0};
    BOOL m_bIsActive = TRUE;
};
