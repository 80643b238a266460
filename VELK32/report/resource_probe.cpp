#include "report/resource_probe.h"

namespace velk {

namespace {

MemoryStatusExFunction RealFindGlobalMemoryStatusEx() {
    HMODULE kernel = ::GetModuleHandleA("KERNEL32.DLL");
    if (kernel == nullptr) return nullptr;
    // GetProcAddress answers with a generic FARPROC; void (*)() is the one
    // step between unrelated function types that compilers take as meant.
    return reinterpret_cast<MemoryStatusExFunction>(
        reinterpret_cast<void (*)()>(::GetProcAddress(kernel, "GlobalMemoryStatusEx")));
}

// Wrappers, so the table is constant-initialised rather than filled from the
// import table by a global constructor.
void WINAPI RealGlobalMemoryStatus(LPMEMORYSTATUS status) { ::GlobalMemoryStatus(status); }
HDC WINAPI RealGetDC(HWND window) { return ::GetDC(window); }
int WINAPI RealReleaseDC(HWND window, HDC dc) { return ::ReleaseDC(window, dc); }
int WINAPI RealGetDeviceCaps(HDC dc, int index) { return ::GetDeviceCaps(dc, index); }
int WINAPI RealGetSystemMetrics(int index) { return ::GetSystemMetrics(index); }
BOOL WINAPI RealSystemParametersInfoA(UINT action, UINT parameter, PVOID data, UINT flags) {
    return ::SystemParametersInfoA(action, parameter, data, flags);
}
BOOL WINAPI RealGetComputerNameA(LPSTR buffer, LPDWORD size) { return ::GetComputerNameA(buffer, size); }
BOOL WINAPI RealGetUserNameA(LPSTR buffer, LPDWORD size) { return ::GetUserNameA(buffer, size); }
void WINAPI RealGetLocalTime(LPSYSTEMTIME time) { ::GetLocalTime(time); }

constexpr ResourcePlatform RealPlatform = {
    RealFindGlobalMemoryStatusEx,
    RealGlobalMemoryStatus,
    RealGetDC,
    RealReleaseDC,
    RealGetDeviceCaps,
    RealGetSystemMetrics,
    RealSystemParametersInfoA,
    RealGetComputerNameA,
    RealGetUserNameA,
    RealGetLocalTime,
};
ResourcePlatform Platform = RealPlatform;

// The 64-bit status, where kernel32 has it and it answers.
bool ReadMemoryStatusEx(MemoryFacts& memory) {
    const MemoryStatusExFunction globalMemoryStatusEx = Platform.FindGlobalMemoryStatusEx();
    if (globalMemoryStatusEx == nullptr) return false;
    MemoryStatus64 status = {};
    status.dwLength = sizeof(status);
    if (!globalMemoryStatusEx(&status)) return false;
    memory.Physical = {status.ullAvailPhys, status.ullTotalPhys};
    memory.PageFile = {status.ullAvailPageFile, status.ullTotalPageFile};
    memory.Virtual = {status.ullAvailVirtual, status.ullTotalVirtual};
    memory.Load = status.dwMemoryLoad;
    return true;
}

// The 32-bit status of every Windows; it saturates at 2 or 4 GB.
void ReadMemoryStatus(MemoryFacts& memory) {
    MEMORYSTATUS status = {};
    status.dwLength = sizeof(status);
    Platform.GlobalMemoryStatus(&status);
    memory.Physical = {status.dwAvailPhys, status.dwTotalPhys};
    memory.PageFile = {status.dwAvailPageFile, status.dwTotalPageFile};
    memory.Virtual = {status.dwAvailVirtual, status.dwTotalVirtual};
    memory.Load = status.dwMemoryLoad;
}

// Each name ends inside its buffer whatever the call left there: the name
// lines read up to the zero, and the record's next field is no part of a
// name.
void ProbeNames(ResourceRecord& record) {
    DWORD size = ComputerNameSize;
    record.HasComputerName = Platform.GetComputerNameA(record.ComputerName, &size) != FALSE;
    record.ComputerName[ComputerNameSize - 1] = '\0';
    size = UserNameSize;
    record.HasUserName = Platform.GetUserNameA(record.UserName, &size) != FALSE;
    record.UserName[UserNameSize - 1] = '\0';
}

}  // namespace

ResourcePlatform& CurrentResourcePlatform() { return Platform; }
void InstallResourcePlatform(const ResourcePlatform& fake) { Platform = fake; }
void ResetResourcePlatform() { Platform = RealPlatform; }

void ProbeMemory(MemoryFacts& memory) {
    if (!ReadMemoryStatusEx(memory)) ReadMemoryStatus(memory);
}

void ProbeScreen(ScreenFacts& screen) {
    HDC dc = Platform.GetDC(nullptr);
    screen.BitsPerPixel = Platform.GetDeviceCaps(dc, BITSPIXEL);
    screen.Width = Platform.GetSystemMetrics(SM_CXSCREEN);
    screen.Height = Platform.GetSystemMetrics(SM_CYSCREEN);
    Platform.ReleaseDC(nullptr, dc);

    screen.WorkArea = {};
    if (!Platform.SystemParametersInfoA(SPI_GETWORKAREA, 0, &screen.WorkArea, 0)) {
        // Without a work area the line still wants four numbers; the whole
        // screen is the area a window may use when nothing reserves a part.
        screen.WorkArea = {0, 0, screen.Width, screen.Height};
    }
}

void ProbeResources(ResourceRecord& record) {
    ProbeMemory(record.Memory);
    ProbeScreen(record.Screen);
    ProbeNames(record);
    Platform.GetLocalTime(&record.LocalTime);
}

}  // namespace velk
