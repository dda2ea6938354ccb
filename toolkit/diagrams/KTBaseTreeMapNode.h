// A node of a tree map: a leaf or a group, with a value, a label, the
// caller's data, its laid-out rectangle, its fill and (for groups) an inner
// margin; (-1, -1) takes the nearest ancestor's margin.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "toolkit/core/KTBrush.h"
#include "toolkit/core/KTGeometryTypes.h"

class CKTGraphicsManager;
class CKTTreeMap;
class CKTTreeMapGroup;

class CKTBaseTreeMapNode : public CObject {
    DECLARE_DYNAMIC(CKTBaseTreeMapNode)

public:
    explicit CKTBaseTreeMapNode(double value = 0.0, LPCTSTR label = nullptr, DWORD_PTR userData = 0);
    ~CKTBaseTreeMapNode() override = default;
    CKTBaseTreeMapNode(const CKTBaseTreeMapNode&) = delete;
    CKTBaseTreeMapNode& operator=(const CKTBaseTreeMapNode&) = delete;

    virtual void OnDraw(CKTGraphicsManager*, const CKTRect&, const CKTBrush&) {}
    virtual void RecalcLayout(CKTGraphicsManager*) {}
    virtual void OnScaleRatioChanged(double) {}
    virtual void OnDpiChanged(double) {}
    virtual void SetRect(const CKTRect& rect) { m_rect = rect; }
    // This node when the point lies in its rectangle (edges included).
    virtual CKTBaseTreeMapNode* HitTest(const CKTPoint& point);

    double GetValue() const { return m_dblValue; }
    const CString& GetLabel() const { return m_strLabel; }
    DWORD_PTR GetUserData() const { return m_dwUserData; }
    void SetUserData(DWORD_PTR data) { m_dwUserData = data; }
    const CKTRect& GetRect() const { return m_rect; }
    CKTTreeMapGroup* GetParent() const { return m_pParent; }
    CKTTreeMap* GetTreeMap() const { return m_pTreeMap; }
    const CKTBrush& GetFillBrush() const { return m_brFill; }
    void SetFillBrush(const CKTBrush& brush) { m_brFill = brush; }
    const CKTSize& GetMargin() const { return m_szMargin; }
    void SetMargin(const CKTSize& margin) { m_szMargin = margin; }

protected:
    friend class CKTTreeMapGroup;
    friend class CKTTreeMap;

    double m_dblValue = 0.0;
    CString m_strLabel;
    DWORD_PTR m_dwUserData = 0;
    CKTRect m_rect;
    CKTTreeMapGroup* m_pParent = nullptr;
    CKTTreeMap* m_pTreeMap = nullptr;  // the root's owner only
    CKTBrush m_brFill;
    CKTSize m_szMargin{-1.0, -1.0};  // (-1, -1): the nearest ancestor's
};
