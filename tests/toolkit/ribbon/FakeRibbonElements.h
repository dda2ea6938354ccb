// Elements with fixed sizes and flags, to drive the element base and the
// layouts of panels without images or fonts.
#pragma once

#include <vector>

#include "toolkit/ribbon/KTBaseRibbonElement.h"
#include "toolkit/ribbon/KTRibbonPanel.h"

class CFakeRibbonElement : public CKTBaseRibbonElement {
    DECLARE_DYNCREATE(CFakeRibbonElement)
public:
    CFakeRibbonElement() = default;

    CSize GetRegularSize(CDC*) override { return regular + m_szPadding; }
    CSize GetIntermediateSize(CDC*) override { return intermediate + m_szPadding; }
    CSize GetCompactSize(CDC*) override { return compact + m_szPadding; }
    BOOL HasLargeImage() const override { return largeImage; }
    BOOL HasSmallImage() const override { return smallImage; }
    BOOL HasText() const override { return !m_strText.IsEmpty(); }
    BOOL AllowsColumnAlignment() const override { return allowsColumns; }
    CWnd* GetChildControl() const override { return control; }
    void CopyFrom(const CKTBaseRibbonElement& other) override;

    CSize regular{40, 66}, intermediate{60, 22}, compact{22, 22};
    BOOL largeImage = TRUE, smallImage = TRUE, allowsColumns = TRUE;
    CWnd* control = nullptr;  // not owned
};

// A panel with fixed size steps (the last one its collapsed width) that
// takes the rectangle it is given, collapsed or not, and puts its first
// element at its right end.
class CFakeRibbonPanel : public CKTRibbonPanel {
public:
    explicit CFakeRibbonPanel(std::vector<int> steps, LPCSTR name = "Fake");

    void RecalcWidths(CDC*, int) override;
    int GetMinWidth(CDC*) override { return m_fixedSteps.back(); }
    int GetHeight(CDC*) override { return 60; }
    void Reposition(CDC*, const CRect& rect) override;
    // Whether the last layout showed the panel collapsed.
    BOOL collapsed = FALSE;
    int recalcCount = 0;

private:
    std::vector<int> m_fixedSteps;
};
