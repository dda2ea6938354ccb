/*
 * Reads a mask as a group, then sets its position, replacing whatever the group constructor left
 * there.
 */
#include "toolkit/graphics/svg/KTSVGMask.h"

#include "toolkit/graphics/xml/KTXmlNode.h"

IMPLEMENT_DYNCREATE(CKTSVGMask, CKTSVGGroup)

CKTSVGMask::CKTSVGMask(CKTSVGBase* parent, CKTXmlNode& node) : CKTSVGGroup(parent, node, 0)
{
    m_position.x = ReadLength(node, "x", TRUE, FALSE, 0);
    m_position.y = ReadLength(node, "y", FALSE, FALSE, 0);
}
