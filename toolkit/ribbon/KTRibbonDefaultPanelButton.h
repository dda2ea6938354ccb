// The button a collapsed panel shows in its place; its label is the panel's
// name and its command id a negative number of its own.
#pragma once

#include "toolkit/ribbon/KTRibbonButton.h"

class CKTRibbonPanel;
class CKTToolBarImages;

class CKTRibbonDefaultPanelButton : public CKTRibbonButton {
    DECLARE_DYNCREATE(CKTRibbonDefaultPanelButton)
public:
    explicit CKTRibbonDefaultPanelButton(CKTRibbonPanel* panel = nullptr) : m_pPanel(panel) {}

    BOOL IsListMode() const { return m_bListMode; }
    BOOL IsImageOnly() const { return m_bImageOnly; }
    CKTRibbonPanel* GetPanel() const { return m_pPanel; }
    // The large image sits above a drop-down arrow.
    BOOL IsArrowBelowLayout() const override { return TRUE; }
    CSize GetImageSize(BOOL small) const override;
    void DrawImage(CDC* dc, BOOL small, CRect rect) override;
    // The look draws the whole button (fill, image, label and arrow).
    void OnDraw(CDC* dc) override;
    void CopyFrom(const CKTBaseRibbonElement& other) override;
    // The collapsed panel's button stands for its panel: never a tree row.
    CKTGridRow* AddToTree(CKTGridCtrl*, CKTGridRow*) override { return nullptr; }
    // The collapsed panel opens in a popup below the button.
    LRESULT ShowPopupMenu() override;
    void OnLButtonDown(CPoint point) override;
    // Opens the panel's popup with its first element focused; key-tip mode goes on in it.
    BOOL OnKeyTip(BOOL forMenu) override;
    // Shown in full, the panel's group; collapsed, a drop-down grid that opens
    // the panel ("Open", or "Close" and pressed while it is open).
    void FillAccessibilityData(CWnd* host, CKTAccessibilityData& data) override;

    BOOL m_bListMode = FALSE;
    BOOL m_bImageOnly = FALSE;
    CKTRibbonPanel* m_pPanel = nullptr;
    CKTToolBarImages* m_pImages = nullptr;  // not owned
};
