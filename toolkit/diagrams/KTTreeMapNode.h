// A leaf of a tree map: its fill with its label (in its group's text colour
// and format, with a one-unit shadow) and separator lines wherever its
// edge is not on its group's edge.
#pragma once

#include "toolkit/diagrams/KTBaseTreeMapNode.h"

class CKTTreeMapNode : public CKTBaseTreeMapNode {
    DECLARE_DYNAMIC(CKTTreeMapNode)

public:
    CKTTreeMapNode(double value, LPCTSTR label);

    void OnDraw(CKTGraphicsManager* gm, const CKTRect& clip, const CKTBrush& lineBrush) override;
};
