// velk32_flag's permission to show the processor serial number: the one
// fact that the library keeps for the whole process, since a caller sets
// it once and every later report must remember it. Everything else a
// report or a CPUID export reads lives in its own storage, so calls made on
// any number of threads at once share nothing but this.
#pragma once

#include <cstdint>

#include "velk32.h"

namespace velk {

// The code whose low 16 bits velk32_flag takes as permission to show the
// processor serial number.
constexpr std::uint16_t SerialNumberEnablingCode = VELK32_SERIAL_NUMBER_PERMISSION;

// What velk32_flag does with its code: the enabling code grants the
// permission for the rest of the process, any other code changes nothing.
void TakeSerialNumberCode(int code);

// Whether the permission has been granted. A report reads it once, before
// its snapshot, so a grant on another thread meanwhile reaches it whole or
// not at all.
bool SerialNumberAllowed();

// Back to the state of a freshly loaded library, for a program that links
// the core and starts over between reports (tests, velk-replay).
void ForgetSerialNumberPermission();

}  // namespace velk
