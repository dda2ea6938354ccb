// A window host for the toolkit's themed edit: made with its colours, the
// look's style, a client edge, its text and its prompt. A single-line edit
// is never taller than its text plus 8 pixels.
// Thread contract: user-interface thread only.
#pragma once

#include "toolkit/visual/KTEditColors.h"
#include "toolkit/visualctrl/KTWndHostVisualObject.h"

class CKTEdit;

class CKTEditVisualObject : public CKTWndHostVisualObject {
    DECLARE_DYNCREATE(CKTEditVisualObject)
    // The description's collector and constructor read and set the stored values.
    friend class CKTVisualCollector;
    friend class CKTVisualConstructor;

public:
    explicit CKTEditVisualObject(CKTVisualContainer* container = nullptr, CRuntimeClass* windowClass = nullptr);

    CWnd* CreateWnd(const CRect& rect, UINT id, CWnd* parent) override;
    void AdjustWndRect() override;

    // The edit, or null when the window is of another class.
    CKTEdit* GetEdit();
    void SetText(const CString& text);
    const CString& GetText() const { return m_strText; }
    void SetPrompt(const CString& prompt);
    const CString& GetPrompt() const { return m_strPrompt; }
    void SetColors(const CKTEditColors& colors);
    const CKTEditColors& GetColors() const { return m_colors; }

protected:
    void ApplyThemeColors(int index) override { SetColors(m_editThemes.Get(index)); }
    void StoreCurrentColors(int index) override { m_editThemes.Store(index, m_colors); }
    int AddThemeCopy(int base) override { return m_editThemes.Add(base, m_colors); }
    bool RemoveTheme(int index) override { return m_editThemes.Remove(index, m_nColorTheme); }
    void ResizeThemes(int count) override { m_editThemes.SetCount(count, m_colors); }
    int GetThemeCount() const override { return m_editThemes.GetCount(); }

private:
    CString m_strText;
    CString m_strPrompt;
    CKTEditColors m_colors;
    KTHostColorThemes<CKTEditColors> m_editThemes;
};
