// A link on the ribbon: an underlined text whose tooltip is its address. Its
// default action opens the address; only web and mail links are opened.
#pragma once

#include "toolkit/ribbon/KTRibbonButton.h"

class CKTRibbonHyperlink : public CKTRibbonButton {
    DECLARE_DYNCREATE(CKTRibbonHyperlink)
public:
    // The toolkit's icon of a link, shown in menus and in compact mode.
    static constexpr UINT kLinkIcon = 17100;

    CKTRibbonHyperlink() = default;
    CKTRibbonHyperlink(UINT id, LPCSTR text, LPCSTR link, int simplifiedStyle = 1, BOOL hiddenInNormalMode = FALSE);
    ~CKTRibbonHyperlink() override;

    void SetLink(LPCSTR link) { m_strLink = link != nullptr ? link : ""; }
    const CString& GetLink() const { return m_strLink; }
    // Hands an http, https or mailto link to the desktop's opener as one
    // argument; any other link (a program, a file, a script, nothing) is
    // refused. TRUE when the link was opened.
    virtual BOOL OpenLink();
    // Whether the link names a scheme the ribbon opens.
    static BOOL IsOpenableLink(const CString& link);
    // Caches the toolkit's link icon for the host's DPI.
    virtual void LoadLinkIcon();
    // The hand over an enabled link on the bar; null (the default cursor) elsewhere.
    virtual HCURSOR GetCursor() const;

    CString GetToolTipText() const override { return m_strLink; }
    CSize GetRegularSize(CDC* dc) override;
    CSize GetIntermediateSize(CDC* dc) override { return GetRegularSize(dc); }
    void CopyFrom(const CKTBaseRibbonElement& other) override;
    void OnDraw(CDC* dc) override;
    void OnDPIChanged(int oldDpi, int newDpi) override;
    BOOL DoDefaultAction() override { return OpenLink(); }
    void FillAccessibilityData(CWnd* host, CKTAccessibilityData& data) override;

    CString m_strLink;

private:
    // In a menu or in compact mode the link is drawn as a button with its icon.
    BOOL IsButtonForm() const { return IsOnPopup() || m_bMenuItemMode || m_bCompactMode; }
    void DestroyLinkIcon();
};
