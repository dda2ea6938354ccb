// A reference-counted object of one interface chain whose QueryInterface
// answers IUnknown and the interface ids the class lists.
#pragma once

#include <vector>

#include "platform/com/RefCounted.h"

template <class Interface>
class ListedObject : public RefCounted<Interface> {
public:
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override
    {
        if (object == nullptr) return E_POINTER;
        *object = nullptr;
        if (iid == IID_IUnknown) return this->Give(static_cast<Interface*>(this), object);
        for (const IID* candidate : Ids()) {
            if (iid == *candidate) return this->Give(static_cast<Interface*>(this), object);
        }
        return E_NOINTERFACE;
    }

protected:
    // The ids besides IUnknown, usually the chain from the base interface down.
    virtual std::vector<const IID*> Ids() const = 0;
};
