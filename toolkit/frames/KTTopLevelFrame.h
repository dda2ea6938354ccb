// The toolkit's top-level frame record: while it is set, the recorded frame
// stands for the top-level frame of the toolkit's windows (an active
// in-place frame of a server, a detached frame of MDI children). Readers
// that need "the frame of this window" take the record first.
// Thread contract: user-interface thread only.
#pragma once

class CFrameWnd;
class CWnd;

CFrameWnd* KTGetTopLevelFrameRecord();
void KTSetTopLevelFrameRecord(CFrameWnd* frame);
// The recorded frame when one is set, else the window's own top-level
// frame (null for no window).
CFrameWnd* KTTopLevelFrameOf(const CWnd* window);
