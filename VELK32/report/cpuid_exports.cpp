// The exports that run CPUID for a caller. They sit above the processor code
// so that the lock stays out of it: the report takes the same lock once for
// its whole CPUID snapshot.
#include <windows.h>

#include "cpu/cpuid_access.h"
#include "cpu/processor_instructions.h"
#include "cpu/processor_record.h"
#include "report/shared_state_lock.h"
#include "velk32.h"

extern "C" WORD __cdecl velk32_GetCpuid(void) {
    const velk::SharedStateGuard guard;
    return velk::ReadProcessorSignature();
}

extern "C" void __cdecl velk32_CpuidFunction(DWORD leaf, DWORD* eax, DWORD* ebx, DWORD* ecx, DWORD* edx) {
    using namespace velk;
    // LastRegisters are the record's: another thread's report must not see
    // this leaf, nor this call another's.
    const SharedStateGuard guard;
    // A processor without CPUID would fault on the instruction, and a null
    // place on the store: both answer nothing instead of ending the caller.
    CpuidRegisters r = {};
    if (ProcessorInstructionsSeam.Current().IdFlagSticks()) {
        RunCpuidLeaf(leaf);
        r = ProcessorRecord.LastRegisters;
    }
    if (eax != nullptr) *eax = r.Eax;
    if (ebx != nullptr) *ebx = r.Ebx;
    if (ecx != nullptr) *ecx = r.Ecx;
    if (edx != nullptr) *edx = r.Edx;
}

extern "C" void __cdecl velk32_flag(int code) {
    using namespace velk;
    // Before or after a report that runs meanwhile, never halfway through.
    const SharedStateGuard guard;
    if (static_cast<std::uint16_t>(code & 0xFFFF) == SerialNumberEnablingCode) {
        ProcessorRecord.SerialNumberAllowed = 1;
    }
}
