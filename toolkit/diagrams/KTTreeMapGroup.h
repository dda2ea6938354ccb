// A group of a tree map: children ordered by value (largest first, a new
// child before equal ones), their total, a caption band when it has a
// label, and the two layout rules (balanced split, slices alternating with
// depth). A child added to a group that already hangs in a tree adds its
// value to every ancestor, and each parent on the way up re-sorts the
// group among its siblings, so a group filled after it was added is laid
// out by its real total.
#pragma once

#include "platform/mfc/Array.h"
#include "toolkit/core/KTColor.h"
#include "toolkit/core/KTTextFormat.h"
#include "toolkit/diagrams/KTBaseTreeMapNode.h"

class CKTTreeMapGroup : public CKTBaseTreeMapNode {
    DECLARE_DYNAMIC(CKTTreeMapGroup)

public:
    // How much lighter the last child is than the first.
    static constexpr double kRecolourSpread = 0.8;
    static constexpr double kCaptionDarken = 0.1;
    static constexpr double kCaptionPadding = 10.0;

    CKTTreeMapGroup();
    CKTTreeMapGroup(const CKTBrush& brFill, LPCTSTR label, const CKTColor& clrText, const CKTTextFormat* format = nullptr,
                    DWORD_PTR userData = 0);
    ~CKTTreeMapGroup() override;

    // Takes ownership; null is refused.
    void AddChild(CKTBaseTreeMapNode* node);
    void RemoveAll();
    int GetChildCount() const { return static_cast<int>(m_arChildren.GetSize()); }
    CKTBaseTreeMapNode* GetChild(int index) const;
    BOOL IsRoot() const { return m_bIsRoot; }
    const CKTRect& GetCaptionRect() const { return m_rectCaption; }
    const CKTBrush& GetTextBrush() const { return m_brText; }
    const CKTBrush& GetCaptionFill() const { return m_brCaptionFill; }
    const CKTTextFormat& GetTextFormat() const { return m_textFormat; }
    void SetTextBrush(const CKTBrush& brush) { m_brText = brush; }
    void SetTextFormat(const CKTTextFormat& format) { m_textFormat = format; }
    // The number of ancestors (0 for a root).
    int GetDepth() const;

    void OnDraw(CKTGraphicsManager* gm, const CKTRect& clip, const CKTBrush& lineBrush) override;
    void RecalcLayout(CKTGraphicsManager* gm) override;
    void OnScaleRatioChanged(double ratio) override;
    void OnDpiChanged(double ratio) override;
    void SetRect(const CKTRect& rect) override;
    CKTBaseTreeMapNode* HitTest(const CKTPoint& point) override;

    // Draws a label with a one-unit black shadow; a label that does not fit
    // is skipped unless the format clips or trims it.
    static void DrawLabel(CKTGraphicsManager* gm, const CString& label, const CKTRect& rect, const CKTBrush& text,
                          const CKTTextFormat& format);

protected:
    void LayoutSlices(CKTGraphicsManager* gm, int first, int last, const CKTRect& rect, BOOL sideBySide);
    void LayoutSplit(CKTGraphicsManager* gm, int first, int last, const CKTRect& rect);

private:
    friend class CKTTreeMap;

    int InsertionIndex(double value) const;
    void Recolour();
    // The total changed by delta: every ancestor learns it and re-sorts.
    void PropagateGrowth(double delta);
    // Deletes the children and zeroes the total; the ancestors are not told.
    void DeleteChildren();
    void Resort(CKTBaseTreeMapNode* child);
    double SumOf(int first, int last) const;
    int LayoutType() const;

    CArray<CKTBaseTreeMapNode*, CKTBaseTreeMapNode*> m_arChildren;  // owned, largest first
    CKTBrush m_brText;
    CKTTextFormat m_textFormat;
    CKTRect m_rectCaption;
    CKTBrush m_brCaptionFill;
    BOOL m_bIsRoot = FALSE;
};
