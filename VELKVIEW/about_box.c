#include "about_box.h"

#include "viewer_commands.h"
#include "viewer_texts.h"

/* A VS_VERSIONINFO: its length, the length of its value, its type, the key
   L"VS_VERSION_INFO" with its NUL, padded to four bytes; then the value, a
   VS_FIXEDFILEINFO, which starts with its signature. */
#define FixedInfoOffset 40
#define FixedInfoSignature 0xFEEF04BD

static char* Decimal(char* out, DWORD number) {
    char digits[6];
    int count = 0;
    do {
        digits[count++] = (char)('0' + number % 10);
        number /= 10;
    } while (number != 0 && count < 5);
    while (count > 0) *out++ = digits[--count];
    return out;
}

BOOL VersionOfResource(const void* resource, DWORD size, char text[VersionTextBytes]) {
    const BYTE* bytes = (const BYTE*)resource;
    const VS_FIXEDFILEINFO* fixed;
    char* out = text;
    if (resource == NULL || size < FixedInfoOffset + sizeof(VS_FIXEDFILEINFO)) return FALSE;
    if (*(const WORD*)(bytes + 2) < sizeof(VS_FIXEDFILEINFO)) return FALSE;
    fixed = (const VS_FIXEDFILEINFO*)(bytes + FixedInfoOffset);
    if (fixed->dwSignature != FixedInfoSignature) return FALSE;
    out = Decimal(out, HIWORD(fixed->dwFileVersionMS));
    *out++ = '.';
    out = Decimal(out, LOWORD(fixed->dwFileVersionMS));
    *out++ = '.';
    out = Decimal(out, HIWORD(fixed->dwFileVersionLS));
    *out++ = '.';
    out = Decimal(out, LOWORD(fixed->dwFileVersionLS));
    *out = '\0';
    return TRUE;
}

BOOL ProgramVersion(char text[VersionTextBytes]) {
    const HMODULE program = GetModuleHandleA(NULL);
    /* The language block Windows chooses; every block has the same numbers. */
    HRSRC found = FindResourceA(program, MAKEINTRESOURCEA(VS_VERSION_INFO), MAKEINTRESOURCEA(16));
    HGLOBAL loaded = found != NULL ? LoadResource(program, found) : NULL;
    const void* bytes = loaded != NULL ? LockResource(loaded) : NULL;
    return bytes != NULL && VersionOfResource(bytes, SizeofResource(program, found), text);
}

void ShowAbout(const WindowCalls* calls, HWND owner) {
    char version[VersionTextBytes];
    WindowText* text;
    WindowText* caption;
    MSGBOXPARAMSA box;
    BYTE* clear = (BYTE*)&box;
    unsigned i;
    if (!ProgramVersion(version)) lstrcpynA(version, "?", VersionTextBytes);
    text = LoadViewerTextWith(calls, TextAbout, version);
    caption = LoadViewerText(calls, TextAboutTitle);
    if (text != NULL && caption != NULL) {
        for (i = 0; i < sizeof box; i++) clear[i] = 0;
        /* One size on every system: the record has not grown since
           Windows 95 and NT 3.51, and the wide one has the same. */
        box.cbSize = sizeof box;
        box.hwndOwner = owner;
        box.hInstance = (HINSTANCE)GetModuleHandleA(NULL);
        box.lpszText = (const char*)text;
        box.lpszCaption = (const char*)caption;
        box.dwStyle = MB_OK | MB_USERICON;
        box.lpszIcon = MAKEINTRESOURCEA(ViewerIcon);
        calls->MessageBoxIndirect(&box);
    } else {
        MessageBoxA(owner, "VELK32: out of memory", "VELK32", MB_OK | MB_ICONWARNING);
    }
    FreeWindowText(text);
    FreeWindowText(caption);
}
