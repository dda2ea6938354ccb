// What an outline tree needs of the edit control that owns it: a flag the
// control reads to know its outline must be drawn again.
#pragma once

class CKTOutlineOwner {
public:
    virtual ~CKTOutlineOwner() = default;
    virtual void SetOutlineChanged() = 0;
};
