// The CPUID exports of VELK32.dll, imported by name and run on the real
// processor; the truth comes from the CPUID instruction executed here.
#include <gtest/gtest.h>

#if defined(_MSC_VER)
#include <intrin.h>
#else
#include <cpuid.h>
#endif

#include <cstring>
#include <string>

#include "velk32.h"

namespace {

// Runs CPUID directly, by intrinsic or macro depending on the compiler, and compares the registers
// with what the exports return. Cpuid supplies the expected values, and VendorOf turns three of
// them into text for the leaf 0 test.
struct Registers {
    unsigned Eax, Ebx, Ecx, Edx;
};

Registers Cpuid(unsigned leaf) {
    Registers r;
#if defined(_MSC_VER)
    int values[4];
    __cpuidex(values, static_cast<int>(leaf), 0);
    r = {static_cast<unsigned>(values[0]), static_cast<unsigned>(values[1]), static_cast<unsigned>(values[2]),
         static_cast<unsigned>(values[3])};
#else
    __cpuid_count(leaf, 0, r.Eax, r.Ebx, r.Ecx, r.Edx);
#endif
    return r;
}

// The vendor text runs through EBX, EDX, ECX in that order; on little-endian x86 an EBX of
// 0x756E6547 gives "Genu".
std::string VendorOf(unsigned ebx, unsigned edx, unsigned ecx) {
    char vendor[12];
    std::memcpy(vendor + 0, &ebx, 4);
    std::memcpy(vendor + 4, &edx, 4);
    std::memcpy(vendor + 8, &ecx, 4);
    return std::string(vendor, 12);
}

TEST(CpuidExports, GetCpuidIsTheLowSixteenBitsOfLeaf1) {
    const WORD signature = velk32_GetCpuid();
    EXPECT_NE(signature, 0);
    EXPECT_EQ(signature, Cpuid(1).Eax & 0xFFFF);

    DWORD eax = 0, ebx = 0, ecx = 0, edx = 0;
    velk32_CpuidFunction(1, &eax, &ebx, &ecx, &edx);
    EXPECT_EQ(signature, eax & 0xFFFF);
    // EBX is not compared: in leaf 1 it carries the APIC ID, which changes if the thread moves to
    // another core.
    EXPECT_EQ(edx, Cpuid(1).Edx);
}

TEST(CpuidExports, CpuidFunctionLeaf0SpellsTheVendor) {
    const Registers truth = Cpuid(0);
    DWORD eax = 0, ebx = 0, ecx = 0, edx = 0;
    velk32_CpuidFunction(0, &eax, &ebx, &ecx, &edx);
    EXPECT_EQ(eax, truth.Eax);
    EXPECT_EQ(VendorOf(ebx, edx, ecx), VendorOf(truth.Ebx, truth.Edx, truth.Ecx));
    // Plain char may be signed, so without the cast bytes from 0x80 up would compare as negative.
    for (char c : VendorOf(ebx, edx, ecx)) EXPECT_GE(static_cast<unsigned char>(c), 0x20);
}

TEST(CpuidExports, CpuidFunctionAnswersTheExtendedLeavesAndSkipsNullPlaces) {
    const Registers truth = Cpuid(0x80000000);
    DWORD eax = 0;
    velk32_CpuidFunction(0x80000000, &eax, nullptr, nullptr, nullptr);
    EXPECT_EQ(eax, truth.Eax);
    // EAX of leaf 0x80000000 is the highest extended leaf, so 0x80000004 is queried just where it
    // exists.
    if (truth.Eax >= 0x80000004) {
        DWORD edx = 0;
        velk32_CpuidFunction(0x80000004, nullptr, nullptr, nullptr, &edx);
        EXPECT_EQ(edx, Cpuid(0x80000004).Edx);
    }
}

}  // namespace
