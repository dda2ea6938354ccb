// While one lives, resources are looked up in the toolkit's own resource
// module first: it makes that module the current resource module and its
// destructor makes the previous one current again. Scopes nest.
// Thread contract: user-interface thread only.
#pragma once

#include <windows.h>

class CKTLocalResource {
public:
    CKTLocalResource();
    ~CKTLocalResource();
    CKTLocalResource(const CKTLocalResource&) = delete;
    CKTLocalResource& operator=(const CKTLocalResource&) = delete;

    HINSTANCE Previous() const { return m_previous; }

private:
    HINSTANCE m_previous;
};
