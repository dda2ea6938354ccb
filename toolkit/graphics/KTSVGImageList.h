// A list of the drawings in one SVG resource. Drawing SVG is the graphics
// subsystem's work, which is not part of the toolkit yet: until it is, a
// load cannot parse the resource and answers FALSE, so callers
// take their documented fallback (the standard icons stay null). Loads are
// counted for tests.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

class CKTSVGImageList {
public:
    CKTSVGImageList() = default;
    ~CKTSVGImageList() = default;
    CKTSVGImageList(const CKTSVGImageList&) = delete;
    CKTSVGImageList& operator=(const CKTSVGImageList&) = delete;

    // Every drawing of the resource of type "SVG" with the id; a null module
    // is the toolkit's resource module. FALSE when the resource is missing
    // or cannot be parsed.
    BOOL LoadFromResourceId(UINT id, HINSTANCE module = nullptr);

    static int GetLoadRequestCount() { return s_loadRequests; }
    static UINT GetLastRequestedId() { return s_lastId; }

private:
    static int s_loadRequests;
    static UINT s_lastId;
};
