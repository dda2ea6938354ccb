// A text pane of the ribbon status bar: a ribbon button that shows its label
// (or an image, or a frame of an animation) on a background the look paints
// as a status bar pane. Its width comes from an almost-large sample text, so
// changing texts do not make it jump; a label wider than the sample is
// offered whole in the tooltip.
#pragma once

#include <map>
#include <mutex>

#include "toolkit/graphics/KTToolBarImages.h"
#include "toolkit/ribbon/KTRibbonButton.h"

class CKTRibbonStatusBarPane : public CKTRibbonButton {
    DECLARE_DYNCREATE(CKTRibbonStatusBarPane)
public:
    // Text alignments (GDI text-align values).
    static constexpr int kAlignLeft = 0, kAlignRight = 2, kAlignCenter = 6;

    CKTRibbonStatusBarPane();
    CKTRibbonStatusBarPane(UINT id, LPCSTR text, BOOL isStatic = TRUE, HICON icon = nullptr,
                           LPCSTR almostLargeText = nullptr, BOOL iconHasAlpha = FALSE);
    ~CKTRibbonStatusBarPane() override;

    // The sample whose width the pane keeps; measured again at the next layout.
    void SetAlmostLargeText(LPCSTR text);
    const CString& GetAlmostLargeText() const { return m_strAlmostLargeText; }
    BOOL IsStatic() const { return m_bIsStatic; }
    BOOL IsExtended() const { return m_bIsExtended; }
    void SetExtended(BOOL on) { m_bIsExtended = on; }
    BOOL IsTextTruncated() const { return m_bIsTextTruncated; }
    void SetTextAlign(int align) { m_nTextAlign = align; }
    int GetTextAlign() const { return m_nTextAlign; }
    CKTToolBarImages& GetAnimationImages() { return m_AnimationImages; }
    BOOL IsAnimationRunning() const { return m_nAnimationTimerId != 0; }
    // Ends a running animation: the timer goes, the first frame shows again,
    // OnFinishAnimation runs and the pane is redrawn. Nothing when none runs.
    void StopAnimation();
    virtual void OnFinishAnimation() {}

    CString GetToolTipText() const override;
    CSize GetIntermediateSize(CDC* dc) override;
    BOOL HasLargeImage() const override { return FALSE; }
    BOOL HasText() const override { return TRUE; }
    BOOL HasSmallImage() const override { return FALSE; }
    BOOL IsFocusable() const override { return !m_bIsStatic; }
    void CopyFrom(const CKTBaseRibbonElement& other) override;
    void OnDraw(CDC* dc) override;
    void OnCalcTextSize(CDC* dc) override;
    BOOL CanStretch() const override { return TRUE; }
    int DrawElementText(CDC* dc, const CString& text, CRect rect, UINT format,
                        COLORREF color = (COLORREF)-1) override;
    BOOL IsImageStatic() const override { return m_AnimationImages.GetCount() == 0; }
    COLORREF FillBackground(CDC* dc) override;
    void DrawBorder(CDC*) override {}
    int GetTextGap() const override { return m_szMargin.cx / 2; }
    void SetMargins(CSize margin) override { m_szMargin = margin; }
    // Every notification mirrors the animation frames.
    void OnRTLChanged(BOOL isRTL) override;

    // The panes whose animation timer runs, by timer id (the timer callback looks them up under the lock).
    static std::map<UINT_PTR, CKTRibbonStatusBarPane*>& AnimationMap();
    static std::mutex& AnimationLock();

    BOOL m_bIsStatic = TRUE;
    BOOL m_bIsExtended = FALSE;
    CString m_strAlmostLargeText;
    int m_nTextAlign = kAlignLeft;
    BOOL m_bIsTextTruncated = FALSE;
    CKTToolBarImages m_AnimationImages;
    CKTToolBarImages m_AlternateAnimationImages;
    UINT_PTR m_nAnimationTimerId = 0;
    int m_nCurrentFrame = -1;
    int m_nAnimationReserved[2] = {0, 0};

protected:
    CSize InitialMargin() const override;

private:
    void InitPane();
    // The image drawn: the running frame, else the pane's image index; -1 for none.
    void DrawImageContent(CDC* dc);
    // The ribbon bar's image list the pane's image index points into; null when empty.
    CKTToolBarImages* BarImages() const;
};
