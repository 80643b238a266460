// The one lock over the library's process-wide state: the processor record
// with its last registers and the number formatters' buffers. Every export
// that reads or writes that state holds it for the whole call, so that a
// host may call the library from any thread and each call gets what it
// would get alone. Whoever holds it calls out to no code of the caller's.
#pragma once

namespace velk {

// Made once before any export can run: by the library's load notification,
// and by the main function of a program that links the core directly.
void CreateSharedStateLock();

// Deleted when no export can run any more: at unload.
void DeleteSharedStateLock();

// Holds the lock for the life of the object. A thread that holds it already
// may take it again.
class SharedStateGuard {
public:
    SharedStateGuard();
    ~SharedStateGuard();
    SharedStateGuard(const SharedStateGuard&) = delete;
    SharedStateGuard& operator=(const SharedStateGuard&) = delete;
};

}  // namespace velk
