// The exports that run CPUID for a caller, and the one that grants the
// serial number permission. Each keeps what it reads in its own storage:
// nothing here waits for another thread.
#include <windows.h>

#include "cpu/cpuid_access.h"
#include "cpu/serial_number_permission.h"
#include "velk32.h"

extern "C" WORD __cdecl velk32_GetCpuid(void) { return velk::ReadProcessorSignature(); }

extern "C" void __cdecl velk32_CpuidFunction(DWORD leaf, DWORD* eax, DWORD* ebx, DWORD* ecx, DWORD* edx) {
    // A processor without CPUID answers nothing, and a null place is left
    // alone, rather than ending the caller.
    const velk::CpuidRegisters r = velk::RunCpuidLeaf(leaf);
    if (eax != nullptr) *eax = r.Eax;
    if (ebx != nullptr) *ebx = r.Ebx;
    if (ecx != nullptr) *ecx = r.Ecx;
    if (edx != nullptr) *edx = r.Edx;
}

extern "C" void __cdecl velk32_flag(int code) { velk::TakeSerialNumberCode(code); }
