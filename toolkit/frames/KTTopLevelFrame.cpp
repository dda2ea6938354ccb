/*
 * Holds one borrowed frame pointer; nothing here deletes or checks it, so whoever sets a frame
 * must set null before that frame is destroyed.
 */
#include "toolkit/frames/KTTopLevelFrame.h"

#include "platform/afxframe/CFrameWnd.h"

namespace {

CFrameWnd* g_topLevelFrameRecord = nullptr;

}  // namespace

CFrameWnd* KTGetTopLevelFrameRecord()
{
    return g_topLevelFrameRecord;
}

void KTSetTopLevelFrameRecord(CFrameWnd* frame)
{
    g_topLevelFrameRecord = frame;
}

CFrameWnd* KTTopLevelFrameOf(const CWnd* window)
{
    if (g_topLevelFrameRecord != nullptr) return g_topLevelFrameRecord;
    return window != nullptr ? window->GetTopLevelFrame() : nullptr;
}
