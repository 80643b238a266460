// The library's pure code, as the DLL links it (the same objects of
// velk32_core, compiled for the 386, and libgcc's 64-bit division), run on an
// emulated 486: tests/emulated/pure_code_486.sh loads this image flat into an i386
// Linux process under qemu-i386 -cpu 486, which faults on any instruction the
// 486 lacks. The names of processors without CPUID and of the 486-class
// processors, the non-x86 names and the safe-mode mark (both once held a
// CMOV) and the report text's growth are checked against values worked out
// by hand. No Windows call is made: the image has no imports, the few C
// library functions the core calls are defined here, and so are the import
// slots of the three heap functions it asks Windows for. Each case prints "ok:"
// or "FAIL:"; the exit status is the number of failures.
//
// Given the argument "cmov", the program instead runs one conditional move,
// so the test can show that the emulated 486 refuses what it lacks.
#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "cpu/cpuid_snapshot.h"
#include "cpu/non_x86_processor_names.h"
#include "cpu/processor_instructions.h"
#include "cpu/processor_naming.h"
#include "text/report_text.h"
#include "winenv/windows_version_names.h"

namespace {

// Linux system calls of i386, through INT 0x80.
int SystemCall(int number, int a, int b, int c) {
    int result;
    __asm__ volatile("int $0x80" : "=a"(result) : "a"(number), "b"(a), "c"(b), "d"(c) : "memory");
    return result;
}

std::size_t Length(const char* text) {
    std::size_t n = 0;
    while (text[n] != '\0') n++;
    return n;
}

void Print(const char* text) {
    SystemCall(4, 1, reinterpret_cast<int>(text), static_cast<int>(Length(text)));
}

bool Same(const char* a, const char* b) {
    while (*a != '\0' && *a == *b) {
        a++;
        b++;
    }
    return *a == *b;
}

int Failures = 0;

void Expect(const char* what, const char* actual, const char* expected) {
    bool ok = actual != nullptr && Same(actual, expected);
    Print(ok ? "ok: " : "FAIL: ");
    Print(what);
    if (!ok) {
        Print(": got [");
        Print(actual != nullptr ? actual : "(null)");
        Print("], expected [");
        Print(expected);
        Print("]");
        Failures++;
    }
    Print("\n");
}

// The decimal digits of a value into buffer; 64-bit division by 10 goes
// through libgcc as well.
const char* Decimal(std::uint64_t value, char (&buffer)[24]) {
    char* digit = buffer + sizeof buffer - 1;
    *digit = '\0';
    do {
        *--digit = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    return digit;
}

void ExpectNumber(const char* what, std::uint64_t actual, std::uint64_t expected) {
    char actualDigits[24], expectedDigits[24];
    Expect(what, Decimal(actual, actualDigits), Decimal(expected, expectedDigits));
}

// The processor the naming code sees: CPUID with a vendor and a signature,
// or no CPUID and the division flags of a Cyrix or of any other processor.
struct Processor {
    bool HasCpuid;
    const char* Vendor;  // 12 characters
    std::uint32_t Signature;
    std::uint8_t DivisionFlags;
};
Processor Current;
velk::CpuidSnapshot Snapshot;

std::uint32_t VendorWord(int index) {
    std::uint32_t word = 0;
    for (int i = 3; i >= 0; i--)
        word = (word << 8) | static_cast<unsigned char>(Current.Vendor[index * 4 + i]);
    return word;
}

bool FakeIdFlagSticks() { return Current.HasCpuid; }

velk::CpuidRegisters FakeCpuid(std::uint32_t leaf) {
    velk::CpuidRegisters r = {0, 0, 0, 0};
    if (leaf == 0) r = {1, VendorWord(0), VendorWord(2), VendorWord(1)};
    if (leaf == 1) r.Eax = Current.Signature;
    return r;
}

velk::CpuidRegisters FakeCpuidSubleaf(std::uint32_t leaf, std::uint32_t) { return FakeCpuid(leaf); }

std::uint8_t FakeDivisionFlags() { return Current.DivisionFlags; }

const velk::ProcessorInstructions FakeInstructions = {FakeIdFlagSticks, FakeCpuid, FakeCpuidSubleaf,
                                                      FakeDivisionFlags};

void ExpectProcessorName(const char* what, const Processor& processor, std::uint32_t processorType,
                         const char* expected) {
    Current = processor;
    velk::CaptureCpuidSnapshot(Snapshot, false);
    Expect(what, velk::NameX86Processor(Snapshot, processorType).Name, expected);
}

__attribute__((target("arch=pentiumpro"), optimize("O2"), noinline)) int LargerOf(int a, int b) {
    return a > b ? a : b;
}

}  // namespace

// The C library functions the core calls, and a heap that never frees.
extern "C" {

void* memcpy(void* target, const void* source, std::size_t size) {
    auto* t = static_cast<unsigned char*>(target);
    const auto* s = static_cast<const unsigned char*>(source);
    for (std::size_t i = 0; i < size; i++) t[i] = s[i];
    return target;
}

void* memset(void* target, int value, std::size_t size) {
    auto* t = static_cast<unsigned char*>(target);
    for (std::size_t i = 0; i < size; i++) t[i] = static_cast<unsigned char>(value);
    return target;
}

// Called where the compiler does not expand a comparison inline, as it does
// not without optimisation.
int memcmp(const void* a, const void* b, std::size_t size) {
    const auto* x = static_cast<const unsigned char*>(a);
    const auto* y = static_cast<const unsigned char*>(b);
    for (std::size_t i = 0; i < size; i++) {
        if (x[i] != y[i]) return x[i] - y[i];
    }
    return 0;
}

std::size_t strlen(const char* text) { return Length(text); }

int strcmp(const char* a, const char* b) {
    while (*a != '\0' && *a == *b) {
        a++;
        b++;
    }
    return static_cast<unsigned char>(*a) - static_cast<unsigned char>(*b);
}

alignas(8) unsigned char Heap[64 * 1024];
std::size_t HeapUsed = 0;

void* malloc(std::size_t size) {
    size = (size + 7) & ~static_cast<std::size_t>(7);
    if (size > sizeof Heap - HeapUsed) return nullptr;
    void* block = Heap + HeapUsed;
    HeapUsed += size;
    return block;
}

void free(void*) {}

}  // extern "C"

namespace {

// The process heap as the core reaches it: through the import slots, which
// no loader fills here, so they are defined with the heap above.
HANDLE WINAPI EmulatedGetProcessHeap() { return reinterpret_cast<HANDLE>(Heap); }
LPVOID WINAPI EmulatedHeapAlloc(HANDLE, DWORD, SIZE_T size) { return malloc(size); }
BOOL WINAPI EmulatedHeapFree(HANDLE, DWORD, LPVOID) { return TRUE; }

}  // namespace

extern "C" {

decltype(&EmulatedGetProcessHeap) EmulatedGetProcessHeapSlot __asm__("__imp__GetProcessHeap@0") =
    EmulatedGetProcessHeap;
decltype(&EmulatedHeapAlloc) EmulatedHeapAllocSlot __asm__("__imp__HeapAlloc@12") = EmulatedHeapAlloc;
decltype(&EmulatedHeapFree) EmulatedHeapFreeSlot __asm__("__imp__HeapFree@12") = EmulatedHeapFree;

int Run(int argc, char** argv) {
    if (argc == 2 && Same(argv[1], "cmov")) {
        volatile int a = 3, b = 5;
        return LargerOf(a, b) == 5 ? 0 : 1;
    }
    {
        const velk::InstalledPlatform<velk::ProcessorInstructions> fake(velk::ProcessorInstructionsSeam,
                                                                        FakeInstructions);

        const std::uint8_t cyrixFlags = 0x02, otherFlags = 0x16;
        ExpectProcessorName("no CPUID, processor type 386", {false, "", 0, otherFlags}, 386, "Intel 80386");
        ExpectProcessorName("no CPUID, processor type 486", {false, "", 0, otherFlags}, 486, "Intel 80486");
        ExpectProcessorName("no CPUID, processor type 586", {false, "", 0, otherFlags}, 586, "Intel Pentium");
        ExpectProcessorName("no CPUID, Cyrix division flags, type 486", {false, "", 0, cyrixFlags}, 486,
                            "Cx4x86/5x86");
        ExpectProcessorName("GenuineIntel family 4 model 3", {true, "GenuineIntel", 0x0435, otherFlags}, 486,
                            "i486DX2");
        ExpectProcessorName("GenuineIntel family 4 model 8", {true, "GenuineIntel", 0x0480, otherFlags}, 486,
                            "Intel DX4");
        ExpectProcessorName("GenuineIntel type-family 0x03", {true, "GenuineIntel", 0x0300, otherFlags}, 386,
                            "80386");
        ExpectProcessorName("AuthenticAMD family 4", {true, "AuthenticAMD", 0x0494, otherFlags}, 486,
                            "Am486DX4/Am5x86");
        ExpectProcessorName("AuthenticAMD family 5", {true, "AuthenticAMD", 0x0501, otherFlags}, 586,
                            "AMD-K5");
        ExpectProcessorName("CyrixInstead family 4 model 4", {true, "CyrixInstead", 0x0440, otherFlags}, 486,
                            "MEDIA GX");
        ExpectProcessorName("CyrixInstead family 4 model 9", {true, "CyrixInstead", 0x0490, otherFlags}, 486,
                            "Cx4x86");
        ExpectProcessorName("UMC family 4 model 1", {true, "UMC UMC UMC ", 0x0410, otherFlags}, 486,
                            "UMC U5SD");
        ExpectProcessorName("UMC family 4 model 3", {true, "UMC UMC UMC ", 0x0430, otherFlags}, 486,
                            "UMC U486DX2");
        ExpectProcessorName("CentaurHauls family 5 model 4", {true, "CentaurHauls", 0x0540, otherFlags}, 586,
                            "WinChip C6(180/200/225/240)");
    }

    struct NonX86Case {
        std::uint16_t Architecture, Level;
        const char* Name;
    };
    const NonX86Case nonX86[] = {
        {1, 4, "MIPS R4000"},
        {1, 3, "MIPSアーキテクチャ"},
        {2, 21064, "Alpha 21064"},
        {2, 21066, "Alpha 21066"},
        {2, 21164, "Alpha 21164"},
        {2, 21264, "Alphaアーキテクチャ"},
        {3, 1, "PPC 601"},
        {3, 3, "PPC 603"},
        {3, 4, "PPC 604"},
        {3, 6, "PPC 603+"},
        {3, 9, "PPC 604+"},
        {3, 20, "PPC 620"},
        {3, 0, "PPCアーキテクチャ"},
        {3, 2, "PPCアーキテクチャ"},
        {3, 21, "PPCアーキテクチャ"},
        {4, 3, "SHXアーキテクチャ"},
        {5, 0, "ARMアーキテクチャ"},
        {6, 7, "IA64アーキテクチャ"},
        {7, 0, "Alpha64アーキテクチャ"},
        {8, 0, "不明なアーキテクチャ"},
        {0xFFFF, 4, "不明なアーキテクチャ"},
    };
    for (const NonX86Case& c : nonX86) {
        char what[64] = "architecture ", digits[24];
        char* end = what + Length(what);
        for (const char* p = Decimal(c.Architecture, digits); *p != '\0';) *end++ = *p++;
        for (const char* p = ", level "; *p != '\0';) *end++ = *p++;
        for (const char* p = Decimal(c.Level, digits); *p != '\0';) *end++ = *p++;
        *end = '\0';
        Expect(what, velk::NameNonX86Processor(c.Architecture, c.Level), c.Name);
    }

    Expect("SM_CLEANBOOT 0", velk::NameSafeMode(0), "");
    Expect("SM_CLEANBOOT 1", velk::NameSafeMode(1), " (セーフモード)");
    Expect("SM_CLEANBOOT 2", velk::NameSafeMode(2), " (ネットワークサポートされたセーフモード)");
    Expect("SM_CLEANBOOT 3", velk::NameSafeMode(3), "");

    velk::ReportText text = velk::DuplicateText("CPU :");
    text = velk::AppendText(text, "Intel 80486");
    text = velk::AppendText(text, "\r\n");
    Expect("the report text grows piece by piece", text, "CPU :Intel 80486\r\n");

    volatile std::uint64_t big = 10000000000ull, allOnes = 0xFFFFFFFFFFFFFFFFull;
    volatile std::int64_t negative = -10000000000ll;
    ExpectNumber("10000000000 / 3", big / 3, 3333333333ull);
    ExpectNumber("10000000000 % 3", big % 3, 1);
    ExpectNumber("(2^64 - 1) / (2^32 - 1)", allOnes / 0xFFFFFFFFu, 0x100000001ull);
    ExpectNumber("-10000000000 / 7, negated", static_cast<std::uint64_t>(-(negative / 7)), 1428571428ull);
    return Failures;
}

}  // extern "C"

// The process starts here with argc on the stack and argv above it.
__asm__(
    ".globl _Start\n"
    "_Start:\n\t"
    "movl (%esp), %eax\n\t"
    "leal 4(%esp), %edx\n\t"
    "pushl %edx\n\t"
    "pushl %eax\n\t"
    "call _Run\n\t"
    "movl %eax, %ebx\n\t"
    "movl $1, %eax\n\t"
    "int $0x80");
