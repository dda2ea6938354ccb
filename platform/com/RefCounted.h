// Reference counting for the platform's own COM objects: AddRef and Release
// for every interface the object derives from (group several in one struct
// first), the object deleted with the last reference. Objects are used on
// one thread, so the count is plain.
#pragma once

#include "platform/com/ComBase.h"

template <class Interfaces>
class RefCounted : public Interfaces {
public:
    STDMETHODIMP_(ULONG) AddRef() override { return ++m_references; }
    STDMETHODIMP_(ULONG) Release() override
    {
        const ULONG left = --m_references;
        if (left == 0) delete this;
        return left;
    }

protected:
    RefCounted() = default;
    virtual ~RefCounted() = default;
    // Answers with the interface pointer and a reference.
    HRESULT Give(void* pointer, void** object)
    {
        *object = pointer;
        AddRef();
        return S_OK;
    }

private:
    ULONG m_references = 1;
};
