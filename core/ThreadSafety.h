// Clang's thread-safety attributes, for the rule of each field that more than
// one thread reaches: which lock guards it, which functions expect that lock
// held or not held, and which calls take and give it back. Clang checks them
// with -Wthread-safety (the sanitizer trees turn it on as an error); other
// compilers see empty macros.
#pragma once

#if defined(__clang__)
#define MARLEVO_THREAD_ATTRIBUTE(x) __attribute__((x))
#else
#define MARLEVO_THREAD_ATTRIBUTE(x)
#endif

// A type whose objects are locks.
#define CAPABILITY(name) MARLEVO_THREAD_ATTRIBUTE(capability(name))
// A type whose objects hold a lock for their lifetime.
#define SCOPED_CAPABILITY MARLEVO_THREAD_ATTRIBUTE(scoped_lockable)
// The field is read and written only while the lock is held.
#define GUARDED_BY(lock) MARLEVO_THREAD_ATTRIBUTE(guarded_by(lock))
// What the pointer points to is read and written only while the lock is held.
#define PT_GUARDED_BY(lock) MARLEVO_THREAD_ATTRIBUTE(pt_guarded_by(lock))
// The function is called with the lock held.
#define REQUIRES(...) MARLEVO_THREAD_ATTRIBUTE(requires_capability(__VA_ARGS__))
// The function takes the lock itself: it must not be held by its caller.
#define EXCLUDES(...) MARLEVO_THREAD_ATTRIBUTE(locks_excluded(__VA_ARGS__))
// The function takes, or gives back, the lock (this object's when none is named).
#define ACQUIRE(...) MARLEVO_THREAD_ATTRIBUTE(acquire_capability(__VA_ARGS__))
#define RELEASE(...) MARLEVO_THREAD_ATTRIBUTE(release_capability(__VA_ARGS__))
#define TRY_ACQUIRE(...) MARLEVO_THREAD_ATTRIBUTE(try_acquire_capability(__VA_ARGS__))
// The function returns a reference to the lock named.
#define RETURN_CAPABILITY(lock) MARLEVO_THREAD_ATTRIBUTE(lock_returned(lock))
// Lock order: this lock is taken before, or after, the ones named.
#define ACQUIRED_BEFORE(...) MARLEVO_THREAD_ATTRIBUTE(acquired_before(__VA_ARGS__))
#define ACQUIRED_AFTER(...) MARLEVO_THREAD_ATTRIBUTE(acquired_after(__VA_ARGS__))
// Tells the analysis that the lock is held here (a check it cannot follow).
#define ASSERT_CAPABILITY(lock) MARLEVO_THREAD_ATTRIBUTE(assert_capability(lock))
// The function's body is left out of the analysis; say why beside it.
#define NO_THREAD_SAFETY_ANALYSIS MARLEVO_THREAD_ATTRIBUTE(no_thread_safety_analysis)
