#include "cpu/serial_number_permission.h"

#include <windows.h>

namespace velk {

namespace {

// Zero at load, so no constructor runs. One aligned 32-bit word: its store
// and its load are each one access on every x86, and InterlockedExchange
// (which Windows 95 has, unlike the compare-and-exchange) orders the store
// for the other processors without a lock of ours.
volatile LONG Permission;

}  // namespace

void TakeSerialNumberCode(int code) {
    if (static_cast<std::uint16_t>(code & 0xFFFF) == SerialNumberEnablingCode)
        InterlockedExchange(&Permission, 1);
}

bool SerialNumberAllowed() { return Permission == 1; }

void ForgetSerialNumberPermission() { InterlockedExchange(&Permission, 0); }

}  // namespace velk
