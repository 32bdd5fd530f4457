#pragma once

// What Clang's thread-safety analysis (-Wthread-safety) is told: which types are locks, which members a lock guards,
// and which locks a function needs. Other compilers see nothing.

#if defined(__clang__)
#define QV_THREAD_ANNOTATION(attribute) __attribute__((attribute))
#else
#define QV_THREAD_ANNOTATION(attribute)
#endif

/// A type whose objects are locks.
#define QV_CAPABILITY(kind) QV_THREAD_ANNOTATION(capability(kind))
/// A type whose objects hold a lock while they live.
#define QV_SCOPED_CAPABILITY QV_THREAD_ANNOTATION(scoped_lockable)

/// A member that is read only under the lock, and written only under it held alone.
#define QV_GUARDED_BY(lock) QV_THREAD_ANNOTATION(guarded_by(lock))
/// A pointer whose target is guarded so.
#define QV_PT_GUARDED_BY(lock) QV_THREAD_ANNOTATION(pt_guarded_by(lock))

/// A function that is called with the locks held, or not held.
#define QV_REQUIRES(...) QV_THREAD_ANNOTATION(requires_capability(__VA_ARGS__))
#define QV_REQUIRES_SHARED(...) QV_THREAD_ANNOTATION(requires_shared_capability(__VA_ARGS__))
#define QV_EXCLUDES(...) QV_THREAD_ANNOTATION(locks_excluded(__VA_ARGS__))

/// A function that takes or gives back the locks.
#define QV_ACQUIRE(...) QV_THREAD_ANNOTATION(acquire_capability(__VA_ARGS__))
#define QV_RELEASE(...) QV_THREAD_ANNOTATION(release_capability(__VA_ARGS__))
#define QV_TRY_ACQUIRE(...) QV_THREAD_ANNOTATION(try_acquire_capability(__VA_ARGS__))
/// A function after whose return the lock is known to be held, which the analysis cannot see otherwise.
#define QV_ASSERT_CAPABILITY(lock) QV_THREAD_ANNOTATION(assert_capability(lock))
/// A function that answers the lock given.
#define QV_RETURN_CAPABILITY(lock) QV_THREAD_ANNOTATION(lock_returned(lock))

/// A function that the analysis cannot follow. Each use says why.
#define QV_NO_THREAD_SAFETY_ANALYSIS QV_THREAD_ANNOTATION(no_thread_safety_analysis)
