#include "cpu/processor_instructions.h"

#if defined(_MSC_VER)
#include <intrin.h>
#else
#include <cpuid.h>
#endif

namespace velk {

namespace {

constexpr std::uint32_t IdFlag = 1u << 21;

#if defined(_MSC_VER)

bool RealIdFlagSticks() {
    unsigned long readBack;
    __asm {
        pushfd
        pop eax
        mov ecx, eax
        or eax, 0x200000
        push eax
        popfd
        pushfd
        pop eax
        push ecx
        popfd
        mov readBack, eax
    }
    // POPFD silently drops a bit the processor does not implement, so the answer lies in what the
    // second PUSHFD read back, not in the value written.
    return (readBack & IdFlag) != 0;
}

// The one function with the instruction, which the 80386 check allows it
// in; out of line, so that no caller takes a copy.
__declspec(noinline) CpuidRegisters RealCpuid(std::uint32_t leaf, std::uint32_t subleaf) {
    int registers[4];
    __cpuidex(registers, static_cast<int>(leaf), static_cast<int>(subleaf));
    return {static_cast<std::uint32_t>(registers[0]), static_cast<std::uint32_t>(registers[1]),
            static_cast<std::uint32_t>(registers[2]), static_cast<std::uint32_t>(registers[3])};
}

CpuidRegisters RealCpuidLeaf(std::uint32_t leaf) { return RealCpuid(leaf, 0); }

std::uint8_t RealDivisionFlags() {
    unsigned char flags;
    __asm {
        xor eax, eax
        sahf
        mov ax, 5
        mov cl, 2
        div cl
        lahf
        mov flags, ah
    }
    return flags;
}

#else

bool RealIdFlagSticks() {
    std::uint32_t readBack;
    std::uint32_t saved;
    // Only register operands: the pushes move the stack under the compiler.
    __asm__ volatile(
        "pushfl\n\t"
        "popl %0\n\t"
        "movl %0, %1\n\t"
        "orl $0x200000, %0\n\t"
        "pushl %0\n\t"
        "popfl\n\t"
        "pushfl\n\t"
        "popl %0\n\t"
        "pushl %1\n\t"
        "popfl"
        : "=&r"(readBack), "=&r"(saved)
        :
        : "cc");
    return (readBack & IdFlag) != 0;
}

// The one function with the instruction, which the 80386 check allows it
// in; out of line, so that no caller takes a copy.
__attribute__((noinline)) CpuidRegisters RealCpuid(std::uint32_t leaf, std::uint32_t subleaf) {
    CpuidRegisters r;
    __cpuid_count(leaf, subleaf, r.Eax, r.Ebx, r.Ecx, r.Edx);
    return r;
}

CpuidRegisters RealCpuidLeaf(std::uint32_t leaf) { return RealCpuid(leaf, 0); }

std::uint8_t RealDivisionFlags() {
    std::uint16_t ax;
    // LAHF overwrites the remainder in AH with the flags the division left.
    __asm__ volatile(
        "xorl %%eax, %%eax\n\t"
        "sahf\n\t"
        "movw $5, %%ax\n\t"
        "movb $2, %%cl\n\t"
        "divb %%cl\n\t"
        "lahf"
        : "=a"(ax)
        :
        : "ecx", "cc");
    // AL still holds the quotient 2 of 5 / 2, so the shift by 8 drops it and leaves only the
    // flags.
    return static_cast<std::uint8_t>(ax >> 8);
}

#endif

constexpr ProcessorInstructions RealInstructions = {RealIdFlagSticks, RealCpuidLeaf, RealCpuid,
                                                    RealDivisionFlags};

}  // namespace

PlatformSeam<ProcessorInstructions> ProcessorInstructionsSeam(RealInstructions);

}  // namespace velk
