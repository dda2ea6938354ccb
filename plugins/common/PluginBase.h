// Slot 0 of every plug-in class of this folder: the object is ended inside
// the module that made it. A class derives from CPluginBase<itself, interface>
// and befriends it, keeping its destructor private so nothing else ends it.
#pragma once

template <typename Derived, typename Interface>
class CPluginBase : public Interface {
public:
    using Interface::Interface;

    void Destroy(int flags) override {
        Derived* self = static_cast<Derived*>(this);
        if (flags & 1)
            delete self;
        else
            self->~Derived();
    }
};
