// The caption of a group of tiles, and the box drawn behind the group
// (m_rectGroup, its fill and outline). Only a clickable caption reports clicks.
#pragma once

#include "toolkit/core/KTBrush.h"
#include "toolkit/diagrams/KTWinUIBaseObject.h"

class CKTWinUITilesGroupCaption : public CKTWinUIBaseObject {
    DECLARE_DYNCREATE(CKTWinUITilesGroupCaption)

public:
    static constexpr LONG kAccRoleGrouping = 20;

    explicit CKTWinUITilesGroupCaption(int group = -1) : m_nGroup(group) {}

    void OnDraw(CKTWinUITiles* board, CKTGraphicsManager* gm, BOOL pressed, BOOL highlighted) override;
    LONG GetAccRole() const override { return kAccRoleGrouping; }

    int GetGroup() const { return m_nGroup; }
    BOOL IsClickable() const { return m_bIsClickable; }
    void SetClickable(BOOL clickable) { m_bIsClickable = clickable; }
    const CKTRect& GetGroupRect() const { return m_rectGroup; }
    const CKTBrush& GetFillBrush() const { return m_brFill; }
    const CKTBrush& GetOutlineBrush() const { return m_brOutline; }
    void SetFillBrush(const CKTBrush& brush) { m_brFill = brush; }
    void SetOutlineBrush(const CKTBrush& brush) { m_brOutline = brush; }

private:
    friend class CKTWinUITiles;

    int m_nGroup = -1;
    BOOL m_bIsClickable = FALSE;
    CKTRect m_rectGroup;
    CKTBrush m_brFill;
    CKTBrush m_brOutline;
};
