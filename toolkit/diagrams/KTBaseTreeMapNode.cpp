/*
 * Gives tree-map nodes their construction, where a null label becomes empty text, and a hit test
 * on their own rectangle alone.
 */
#include "toolkit/diagrams/KTBaseTreeMapNode.h"

IMPLEMENT_DYNAMIC(CKTBaseTreeMapNode, CObject)

CKTBaseTreeMapNode::CKTBaseTreeMapNode(double value, LPCTSTR label, DWORD_PTR userData)
    : m_dblValue(value), m_strLabel(label != nullptr ? label : ""), m_dwUserData(userData)
{
}

CKTBaseTreeMapNode* CKTBaseTreeMapNode::HitTest(const CKTPoint& point)
{
    return m_rect.PtInRect(point) ? this : nullptr;
}
