// The machine's resources at the moment of one report, as the resource lines
// show them: filled by the probe, read by the pure line writers.
#pragma once

#include <windows.h>

#include <cstdint>

namespace velk {

// Byte counts are 64-bit, so a machine with 4 GB or more shows its memory
// rather than the 32-bit status's saturated figures.
struct MemoryPair {
    std::uint64_t Available;
    std::uint64_t Total;
};

struct MemoryFacts {
    MemoryPair Physical;
    MemoryPair PageFile;
    MemoryPair Virtual;  // the address space of the calling process
    std::uint32_t Load;  // percent of memory in use
};

struct ScreenFacts {
    int Width;
    int Height;
    int BitsPerPixel;
    RECT WorkArea;
};

constexpr DWORD ComputerNameSize = 16;  // 15 characters and the NUL
constexpr DWORD UserNameSize = 260;

struct ResourceRecord {
    MemoryFacts Memory;
    ScreenFacts Screen;
    bool HasComputerName;
    char ComputerName[ComputerNameSize];
    bool HasUserName;
    char UserName[UserNameSize];
    SYSTEMTIME LocalTime;
};

}  // namespace velk
