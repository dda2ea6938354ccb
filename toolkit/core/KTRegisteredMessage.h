// A window message registered by name, kept in one global object per name.
// The object is constant-initialised and registers its name the first time
// its id is read, so a static initialiser of any library reads the same id
// that the receiver compares with, whatever the order of initialisation.
// Registration is process-local: within a run one name gives one id.
#pragma once

#include <windows.h>

#include <initializer_list>

class KTRegisteredMessage {
public:
    constexpr explicit KTRegisteredMessage(const char* name) : m_name(name) {}
    KTRegisteredMessage(const KTRegisteredMessage&) = delete;
    KTRegisteredMessage& operator=(const KTRegisteredMessage&) = delete;

    // The id (registered now when it is read for the first time).
    UINT Id() const;
    operator UINT() const { return Id(); }
    const char* Name() const { return m_name; }

    // Registers each message at once: a defining file calls it from a static
    // initialiser, so that a message map that reads the id as a variable
    // (ON_REGISTERED_MESSAGE) never meets an id not yet registered.
    static bool RegisterAll(std::initializer_list<const KTRegisteredMessage*> messages);

private:
    // First member: message maps read the object as the message's id variable.
    mutable UINT m_id = 0;
    const char* m_name;
};
