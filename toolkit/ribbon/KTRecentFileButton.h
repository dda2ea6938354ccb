// One entry of the application menu's recent files list: a button whose
// label is "&n name" and whose tooltip is the file's full path. A pinnable
// entry has a pin at its right end (its menu part): a click there pins or
// unpins the file in the workspace without opening it.
#pragma once

#include "toolkit/ribbon/KTRibbonButton.h"

class CKTRecentFileButton : public CKTRibbonButton {
    DECLARE_DYNCREATE(CKTRecentFileButton)
public:
    // The command of an entry that stands for a pinned file.
    static constexpr UINT kPinnedFileId = UINT(-2);
    // The distance of the label from the entry's sides.
    static constexpr int kTextMargin = 7;

    CKTRecentFileButton() = default;
    CKTRecentFileButton(UINT id, LPCSTR text, LPCSTR path, BOOL pinnable, BOOL pinned);

    BOOL IsPinnable() const { return m_bPinnable; }
    BOOL IsPinned() const { return m_bPinned; }
    const CString& GetPath() const { return m_strToolTip; }
    // The pointer or the keyboard focus is on the entry (not only on its pin).
    BOOL IsOnButton() const { return m_bOnButton; }
    // Only the pin part is hot.
    BOOL IsPinHot() const { return m_bPinHot; }
    const CRect& GetPinRect() const { return m_rectPin; }

    // Over the pin of a pinnable entry: "Pin this item to the list" or
    // "Unpin this item from the list"; else the full path.
    CString GetToolTipText() const override;
    BOOL IsDroppedDown() const override { return FALSE; }
    CSize GetRegularSize(CDC* dc) override;
    BOOL HasDropDownArrow() const override { return m_bPinnable; }
    BOOL CanBeAddedToQAT() const override { return FALSE; }
    void CopyFrom(const CKTBaseRibbonElement& other) override;
    // Never found by the command search.
    BOOL CollectByKeywords(const std::vector<CString>&, CKTRibbonElementArray&, int, BOOL, BOOL) override
    {
        return FALSE;
    }
    void UpdateAfterLayout(CDC* dc) override;
    void OnDraw(CDC* dc) override;
    int DrawElementText(CDC* dc, const CString& text, CRect rect, UINT format, COLORREF color = (COLORREF)-1) override;
    // A press on the pin does not press the entry.
    void OnLButtonDown(CPoint point) override;
    // A release on the pin toggles it and records it in the workspace; elsewhere the entry's click.
    void OnLButtonUp(CPoint point) override;
    int GetDropDownArrowWidth() const override;
    // A pinned file opens through the application (posted through the
    // ribbon bar); FALSE without an application. Other entries post their command.
    BOOL ExecuteCommand(BOOL post) override;
    COLORREF FillBackground(CDC* dc) override;
    void DrawBorder(CDC* dc) override;
    // The pin, centred in the rectangle.
    void DrawArrowImage(CDC* dc, CRect rect) override;

    BOOL m_bPinnable = FALSE;
    BOOL m_bPinned = FALSE;
    // Written by the look while it fills the entry.
    int m_nPinColorState = 1;
    // The states the looks read, refreshed before each drawing.
    BOOL m_bOnButton = FALSE;
    BOOL m_bPinHot = FALSE;
    CRect m_rectPin;

private:
    BOOL InPin(CPoint point) const { return m_bPinnable && m_rectMenu.PtInRect(point); }
    void RefreshLookStates();
};
