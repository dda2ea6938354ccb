// The checked downcast of class-library objects: the object as the class
// when it is of that class (or derived from it), else null.
#pragma once

#include <afx.h>

#include <type_traits>

template <class T, class Object>
T* KTDowncast(Object* object, const CRuntimeClass* runtimeClass)
{
    using Base = std::conditional_t<std::is_const_v<Object>, const CObject, CObject>;
    Base* base = object;
    return base != nullptr && base->IsKindOf(runtimeClass)
               ? const_cast<T*>(static_cast<const T*>(static_cast<const CObject*>(base)))
               : nullptr;
}

#ifndef DYNAMIC_DOWNCAST
#define DYNAMIC_DOWNCAST(Class, object) KTDowncast<Class>((object), RUNTIME_CLASS(Class))
#endif
