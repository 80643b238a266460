#include "report/shared_state_lock.h"

#include <windows.h>

namespace velk {

namespace {

// A critical section, since every Windows the library serves has one (and
// takes it again on the thread that holds it); zero until it is made, which
// needs no constructor at load.
CRITICAL_SECTION SharedStateLock;

}  // namespace

void CreateSharedStateLock() { InitializeCriticalSection(&SharedStateLock); }

void DeleteSharedStateLock() { DeleteCriticalSection(&SharedStateLock); }

SharedStateGuard::SharedStateGuard() { EnterCriticalSection(&SharedStateLock); }

SharedStateGuard::~SharedStateGuard() { LeaveCriticalSection(&SharedStateLock); }

}  // namespace velk
