#include "report/resource_probe.h"

#include "velk32.h"

namespace velk {

namespace {

// What the load notification found: a lookup now could wait for the loader
// lock.
MemoryStatusExFunction RealFindGlobalMemoryStatusEx() { return OptionalFunctions().GlobalMemoryStatusEx; }
WideNameFunction RealFindGetComputerNameW() { return OptionalFunctions().GetComputerNameW; }
WideNameFunction RealFindGetUserNameW() { return OptionalFunctions().GetUserNameW; }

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
    RealFindGetComputerNameW,
    RealFindGetUserNameW,
    RealGetLocalTime,
};
// The calls in use: the real ones, or a test's.
const ResourcePlatform& Platform() { return ResourcePlatformSeam.Current(); }

// The 64-bit status, where kernel32 has it and it answers.
bool ReadMemoryStatusEx(MemoryFacts& memory) {
    const MemoryStatusExFunction globalMemoryStatusEx = Platform().FindGlobalMemoryStatusEx();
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
    Platform().GlobalMemoryStatus(&status);
    memory.Physical = {status.dwAvailPhys, status.dwTotalPhys};
    memory.PageFile = {status.dwAvailPageFile, status.dwTotalPageFile};
    memory.Virtual = {status.dwAvailVirtual, status.dwTotalVirtual};
    memory.Load = status.dwMemoryLoad;
}

// A name as the report shows it. Where the ANSI code page is another and
// code page 932 is installed, the Unicode name converted to 932, so that a
// name reads right whatever the system's code page; elsewhere, and where the
// Unicode call is missing or fails (Windows 95 has only stubs), the ANSI
// name. The size limits the Unicode name in characters for the call and in
// bytes once converted, as on a system whose ANSI code page is 932: a name
// too long for the buffer in code page 932 costs its line there too, and a
// character that code page 932 lacks becomes what the system's own
// conversion makes of it.
//
// A name is as long as its call says, within the buffer, and ends inside
// the buffer whatever the call left there: the name lines read up to the
// zero, and the record's next field is no part of a name. Both buffers
// start empty, since a call may say it read a name and write none (Wine's
// GetComputerNameW, for an empty name, answers TRUE with a length of
// 0x7FFFFFFF): what the stack held before is no name either. The computer
// name's length comes without its zero, the user name's with it.
bool ReadName(BOOL(WINAPI* readAnsiName)(LPSTR, LPDWORD), WideNameFunction readWideName, char* buffer,
              DWORD size) {
    WCHAR wide[UserNameSize] = {};
    DWORD length = size;
    buffer[0] = '\0';
    if (readWideName != nullptr && readWideName(wide, &length)) {
        const int units = static_cast<int>(length < size ? length : size - 1);
        const DWORD bytes =
            units == 0 ? 0
                       : static_cast<DWORD>(::WideCharToMultiByte(VELK32_CODE_PAGE, 0, wide, units, buffer,
                                                                  static_cast<int>(size), nullptr, nullptr));
        // No byte converted from a name of some units: too long in 932. A
        // name that fills the buffer to its last byte has no room for the
        // zero, unless that byte is the zero.
        const bool read = (units == 0 || bytes != 0) && (bytes < size || buffer[size - 1] == '\0');
        if (!read) {
            buffer[0] = '\0';
            return false;
        }
        if (bytes < size) buffer[bytes] = '\0';
        return true;
    }
    length = size;
    const bool read = readAnsiName(buffer, &length) != FALSE;
    buffer[read && length < size ? length : size - 1] = '\0';
    return read;
}

static_assert(ComputerNameSize <= UserNameSize, "ReadName's Unicode buffer holds either name");

void ProbeNames(ResourceRecord& record) {
    const bool unicode = TextsReadInUnicode();
    record.HasComputerName =
        ReadName(Platform().GetComputerNameA, unicode ? Platform().FindGetComputerNameW() : nullptr,
                 record.ComputerName, ComputerNameSize);
    record.HasUserName = ReadName(Platform().GetUserNameA, unicode ? Platform().FindGetUserNameW() : nullptr,
                                  record.UserName, UserNameSize);
}

}  // namespace

PlatformSeam<ResourcePlatform> ResourcePlatformSeam(RealPlatform);

int ColourDepth(int bitsPerPixel, int planes) {
    // A planar display answers the bits of one plane: the 16-colour VGA mode
    // (Safe Mode on 95/98/Me, the standard VGA driver, NT 4.0's VGA mode)
    // has BITSPIXEL 1 and PLANES 4. A device that tells no planes has one.
    return planes > 1 ? bitsPerPixel * planes : bitsPerPixel;
}

void ProbeMemory(MemoryFacts& memory) {
    if (!ReadMemoryStatusEx(memory)) ReadMemoryStatus(memory);
}

void ProbeScreen(ScreenFacts& screen) {
    HDC dc = Platform().GetDC(nullptr);
    screen.BitsPerPixel =
        ColourDepth(Platform().GetDeviceCaps(dc, BITSPIXEL), Platform().GetDeviceCaps(dc, PLANES));
    screen.Width = Platform().GetSystemMetrics(SM_CXSCREEN);
    screen.Height = Platform().GetSystemMetrics(SM_CYSCREEN);
    Platform().ReleaseDC(nullptr, dc);

    screen.WorkArea = {};
    if (!Platform().SystemParametersInfoA(SPI_GETWORKAREA, 0, &screen.WorkArea, 0)) {
        // Without a work area the line still wants four numbers; the whole
        // screen is the area a window may use when nothing reserves a part.
        screen.WorkArea = {0, 0, screen.Width, screen.Height};
    }
}

void ProbeResources(ResourceRecord& record) {
    ProbeMemory(record.Memory);
    ProbeScreen(record.Screen);
    ProbeNames(record);
    Platform().GetLocalTime(&record.LocalTime);
}

}  // namespace velk
