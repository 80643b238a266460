/* Plays the user of VELKVIEW.exe from another process, one step per run:
     wait                 wait for the viewer's window; print "found" and
                          whether its edit control is a Unicode window
     text                 write the edit control's text as UTF-16LE, no NUL
     menu PROGRAM LANG    print the menu of PROGRAM's resources in language
                          LANG (hex, 411 or 409), one item a line: its
                          command, a tab, its label in UTF-8
     shortcuts PROGRAM LANG  print PROGRAM's shortcuts in language LANG, one
                          a line: the command, the key's code and C, S or A
                          for Ctrl, Shift, Alt
     title                print the running viewer's title in UTF-8 (its
                          menu is another process's, which Wine does not
                          show to GetMenu)
     notice               print the text above the report, or "none"
     fits                 print "fits" when the report's longest line ends
                          within the edit control, else where it ends
     version PROGRAM      print PROGRAM's file version as a.b.c.d
     icons PROGRAM        print the images of PROGRAM's first icon, one a
                          line: width x height, colours, and whether
                          LoadIcon takes it
     documents            print the user's documents folder in UTF-8
     key CODE [ctrl]      bring the viewer to the front and type the key
     command ID           send the viewer the command ID, as its menu does
     select FIRST LAST    select positions FIRST to LAST of the edit control
     save PATH            fill the open save dialog with PATH and press its
                          OK button; confirm a question that follows
     cancel               press the open save dialog's Cancel button; print
                          the text of a message box that the viewer shows
                          then (closing it), or "no message"
     scroll [LINES]       scroll the edit control down by LINES lines, when
                          given, and print the line at its top
     message              wait for a message box of the viewer's, print its
                          text in UTF-8 and close it
     closed               wait for the viewer's window to go away
     lock PATH            hold the file PATH open without sharing, print
                          "locked 1", until standard input ends
     shot FILE [screen]   write a picture of the viewer's window (or of the
                          whole screen), as the screen shows it, to FILE (a
                          24-bit BMP) */
#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>
/* After windows.h, which they need. */
#include <shlobj.h>

static const char ViewerClass[] = "VELK32.Viewer";
/* The title in either language: VELK32 環境情報, VELK32 Environment Report. */
static const WCHAR* const ViewerTitles[] = {L"VELK32 \x74B0\x5883\x60C5\x5831", L"VELK32 Environment Report"};
/* The standard dialogs' file name box: a combo box in the explorer-style
   dialog, an edit box in the older one. */
#define FileNameCombo 0x47C
#define FileNameEdit 0x480
#define MessageText 0xFFFF

/* Waits up to 20 s for find() to give a window. */
static HWND WaitFor(HWND (*find)(void)) {
    int tries;
    for (tries = 0; tries < 200; tries++) {
        HWND window = find();
        if (window != NULL) return window;
        Sleep(100);
    }
    return NULL;
}

static HWND FindViewer(void) { return FindWindowA(ViewerClass, NULL); }
static HWND FindEdit(void) {
    HWND viewer = FindViewer();
    return viewer != NULL ? FindWindowExA(viewer, NULL, "EDIT", NULL) : NULL;
}

/* A dialog box of the viewer's process that is visible and enabled: the
   save dialog, its question, or a message box. */
static DWORD ViewerProcess;
static HWND FoundDialog;
static BOOL CALLBACK TakeDialog(HWND window, LPARAM wanted) {
    char className[16];
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process != ViewerProcess || !IsWindowVisible(window) || !IsWindowEnabled(window)) return TRUE;
    if (GetClassNameA(window, className, sizeof className) == 0 || strcmp(className, "#32770") != 0)
        return TRUE;
    if (wanted != 0 && GetDlgItem(window, (int)wanted) == NULL) return TRUE;
    FoundDialog = window;
    return FALSE;
}
static LPARAM WantedItem;
static HWND FindDialog(void) {
    FoundDialog = NULL;
    EnumWindows(TakeDialog, WantedItem);
    return FoundDialog;
}

/* The viewer, or a message box of its own before it has a window. */
static HWND FindViewerOrMessage(void) {
    HWND viewer = FindViewer();
    unsigned i;
    for (i = 0; viewer == NULL && i < sizeof ViewerTitles / sizeof ViewerTitles[0]; i++)
        viewer = FindWindowW(L"#32770", ViewerTitles[i]);
    return viewer;
}

static BOOL KnowViewerProcess(void) {
    HWND viewer = WaitFor(FindViewerOrMessage);
    if (viewer == NULL) return FALSE;
    GetWindowThreadProcessId(viewer, &ViewerProcess);
    return TRUE;
}

static void PrintUtf8(const WCHAR* text) {
    char bytes[4096];
    const int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes, sizeof bytes, NULL, NULL);
    if (length > 0) fputs(bytes, stdout);
}

static int Wait(void) {
    HWND edit = WaitFor(FindEdit);
    if (edit == NULL) return 1;
    printf("found unicode %d\n", IsWindowUnicode(edit) ? 1 : 0);
    return 0;
}

static int Text(void) {
    HWND edit = WaitFor(FindEdit);
    LRESULT length;
    WCHAR* text;
    if (edit == NULL) return 1;
    length = SendMessageW(edit, WM_GETTEXTLENGTH, 0, 0);
    text = (WCHAR*)calloc((size_t)length + 1, sizeof(WCHAR));
    length = SendMessageW(edit, WM_GETTEXT, (WPARAM)length + 1, (LPARAM)text);
    _setmode(_fileno(stdout), _O_BINARY);
    fwrite(text, sizeof(WCHAR), (size_t)length, stdout);
    free(text);
    return 0;
}

static HMODULE LoadResources(const char* program) {
    return LoadLibraryExA(program, NULL, LOAD_LIBRARY_AS_DATAFILE);
}

static void PrintItems(HMENU menu) {
    int i;
    for (i = 0; i < GetMenuItemCount(menu); i++) {
        WCHAR label[256];
        HMENU sub = GetSubMenu(menu, i);
        GetMenuStringW(menu, (UINT)i, label, 256, MF_BYPOSITION);
        if (sub != NULL) {
            printf("popup\t");
            PrintUtf8(label);
            printf("\n");
            PrintItems(sub);
        } else if (label[0] != 0) {
            printf("%u\t", GetMenuItemID(menu, i));
            PrintUtf8(label);
            printf("\n");
        }
    }
}

/* Resource 1 of a type in one language, as its bytes. */
static const void* LanguageResource(const char* program, const WCHAR* type, const char* language) {
    HMODULE resources = LoadResources(program);
    HRSRC found = resources != NULL ? FindResourceExW(resources, type, MAKEINTRESOURCEW(1),
                                                      (WORD)strtoul(language, NULL, 16))
                                    : NULL;
    return found != NULL ? LockResource(LoadResource(resources, found)) : NULL;
}

static int Menu(const char* program, const char* language) {
    const void* bytes = LanguageResource(program, (const WCHAR*)RT_MENU, language);
    HMENU menu = bytes != NULL ? LoadMenuIndirectW(bytes) : NULL;
    if (menu == NULL) return 1;
    PrintItems(menu);
    return 0;
}

/* An accelerator table resource: rows of flags, key, command and padding,
   the last row's flags with 0x80. */
static int Shortcuts(const char* program, const char* language) {
    const WORD* row = (const WORD*)LanguageResource(program, (const WCHAR*)RT_ACCELERATOR, language);
    if (row == NULL) return 1;
    for (;; row += 4) {
        printf("%u %u %s%s%s\n", row[2], row[1], row[0] & FCONTROL ? "C" : "", row[0] & FSHIFT ? "S" : "",
               row[0] & FALT ? "A" : "");
        if (row[0] & 0x80) break;
    }
    return 0;
}

static int Title(void) {
    HWND viewer = WaitFor(FindViewer);
    WCHAR title[256];
    if (viewer == NULL) return 1;
    GetWindowTextW(viewer, title, 256);
    PrintUtf8(title);
    printf("\n");
    return 0;
}

static int Notice(void) {
    HWND viewer = WaitFor(FindViewer);
    HWND notice = viewer != NULL ? FindWindowExA(viewer, NULL, "STATIC", NULL) : NULL;
    WCHAR text[2048];
    if (viewer == NULL) return 1;
    if (notice == NULL) {
        printf("none\n");
        return 0;
    }
    GetWindowTextW(notice, text, 2048);
    PrintUtf8(text);
    printf("\n");
    return 0;
}

/* Where the edit control draws the last character of the report's longest
   line, against its width: the line is seen whole without scrolling. */
static int Fits(void) {
    HWND edit = WaitFor(FindEdit);
    LRESULT length;
    WCHAR* text;
    int start = 0, i, widestStart = 0, widest = 0;
    RECT client;
    LRESULT position;
    if (edit == NULL) return 1;
    length = SendMessageW(edit, WM_GETTEXTLENGTH, 0, 0);
    text = (WCHAR*)calloc((size_t)length + 1, sizeof(WCHAR));
    length = SendMessageW(edit, WM_GETTEXT, (WPARAM)length + 1, (LPARAM)text);
    for (i = 0; i <= (int)length; i++) {
        if (i == (int)length || text[i] == '\r') {
            if (i - start > widest) {
                widest = i - start;
                widestStart = start;
            }
            start = i + 2;
        }
    }
    free(text);
    GetClientRect(edit, &client);
    position = SendMessageW(edit, EM_POSFROMCHAR, (WPARAM)(widestStart + widest - 1), 0);
    /* The last character starts one average character before the end of
       the line: the line ends by its left edge plus as much again over the
       line's characters. */
    {
        const int left = (short)LOWORD(position);
        const int end = widest > 1 ? left + left / (widest - 1) : left;
        if (position != -1 && end <= client.right) {
            printf("fits\n");
        } else {
            printf("line of %d characters ends at %d of %ld\n", widest, end, (long)client.right);
        }
    }
    return 0;
}

static int Version(const char* program) {
    HMODULE resources = LoadResources(program);
    HRSRC found =
        resources != NULL ? FindResourceW(resources, MAKEINTRESOURCEW(1), (const WCHAR*)RT_VERSION) : NULL;
    const BYTE* bytes = found != NULL ? (const BYTE*)LockResource(LoadResource(resources, found)) : NULL;
    const VS_FIXEDFILEINFO* fixed;
    if (bytes == NULL) return 1;
    /* After the head and the key L"VS_VERSION_INFO", padded to 4 bytes. */
    fixed = (const VS_FIXEDFILEINFO*)(bytes + 40);
    if (fixed->dwSignature != 0xFEEF04BD) return 1;
    printf("%u.%u.%u.%u\n", HIWORD(fixed->dwFileVersionMS), LOWORD(fixed->dwFileVersionMS),
           HIWORD(fixed->dwFileVersionLS), LOWORD(fixed->dwFileVersionLS));
    return 0;
}

/* The icon group resource: a reserved word, its type, its count, then a
   14-byte row per image (width, height, colours, ...). Explorer shows the
   first group of a program. */
static int Icons(const char* program) {
    HMODULE resources = LoadResources(program);
    HRSRC found =
        resources != NULL ? FindResourceW(resources, MAKEINTRESOURCEW(1), (const WCHAR*)RT_GROUP_ICON) : NULL;
    const BYTE* group = found != NULL ? (const BYTE*)LockResource(LoadResource(resources, found)) : NULL;
    int i, count;
    if (group == NULL) return 1;
    count = *(const WORD*)(group + 4);
    for (i = 0; i < count; i++) {
        const BYTE* row = group + 6 + 14 * i;
        printf("%ux%u %u colours\n", row[0], row[1], row[2]);
    }
    printf("loads %d\n", LoadIconW(resources, MAKEINTRESOURCEW(1)) != NULL ? 1 : 0);
    return 0;
}

static int Documents(void) {
    WCHAR path[MAX_PATH];
    if (SHGetFolderPathW(NULL, CSIDL_PERSONAL, NULL, 0, path) != S_OK) return 1;
    PrintUtf8(path);
    printf("\n");
    return 0;
}

static void Type(WORD key, DWORD flags) {
    INPUT input;
    memset(&input, 0, sizeof input);
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = flags;
    SendInput(1, &input, sizeof input);
}

static int Key(int code, BOOL control) {
    HWND viewer = WaitFor(FindViewer);
    int tries;
    if (viewer == NULL) return 1;
    /* Typed keys go to the foreground window, which a message box that just
       closed may still be handing back. */
    for (tries = 0; tries < 50 && GetForegroundWindow() != viewer; tries++) {
        SetForegroundWindow(viewer);
        Sleep(100);
    }
    if (GetForegroundWindow() != viewer) return 1;
    Sleep(100);
    if (control) Type(VK_CONTROL, 0);
    Type((WORD)code, 0);
    Type((WORD)code, KEYEVENTF_KEYUP);
    if (control) Type(VK_CONTROL, KEYEVENTF_KEYUP);
    Sleep(200);
    return 0;
}

static int Command(int id) {
    HWND viewer = WaitFor(FindViewer);
    if (viewer == NULL) return 1;
    PostMessageA(viewer, WM_COMMAND, MAKEWPARAM(id, 0), 0);
    return 0;
}

static int Select(int first, int last) {
    HWND edit = WaitFor(FindEdit);
    if (edit == NULL) return 1;
    SendMessageA(edit, EM_SETSEL, (WPARAM)first, (LPARAM)last);
    return 0;
}

/* Presses a dialog's button as a click does. */
static void Press(HWND dialog, int button) {
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), (LPARAM)GetDlgItem(dialog, button));
}

/* The save dialog, by its file name box: a combo box in the newer
   dialog, an edit control in the one of Windows 95 to NT 4.0. */
static HWND WaitForSaveDialog(void) {
    HWND dialog;
    WantedItem = FileNameCombo;
    dialog = WaitFor(FindDialog);
    if (dialog != NULL) return dialog;
    WantedItem = FileNameEdit;
    return WaitFor(FindDialog);
}

static int Save(const char* path) {
    HWND dialog, box, question;
    WCHAR wide[MAX_PATH];
    if (!KnowViewerProcess()) return 1;
    dialog = WaitForSaveDialog();
    if (dialog == NULL) return 1;
    box = GetDlgItem(dialog, FileNameCombo);
    if (box == NULL) box = GetDlgItem(dialog, FileNameEdit);
    MultiByteToWideChar(CP_UTF8, 0, path, -1, wide, MAX_PATH);
    SendMessageW(box, WM_SETTEXT, 0, (LPARAM)wide);
    Press(dialog, IDOK);
    /* An overwrite question, if the file is there already. */
    WantedItem = IDYES;
    question = NULL;
    {
        int tries;
        for (tries = 0; tries < 20 && IsWindow(dialog) && question == NULL; tries++) {
            Sleep(100);
            question = FindDialog();
        }
    }
    if (question != NULL) {
        Press(question, IDYES);
        printf("confirmed\n");
    }
    {
        int tries;
        for (tries = 0; tries < 100 && IsWindow(dialog); tries++) Sleep(100);
    }
    if (IsWindow(dialog)) return 1;
    printf("saved\n");
    return 0;
}

static int Cancel(void) {
    HWND dialog, viewer = WaitFor(FindViewer), box = NULL;
    WCHAR text[1024];
    DWORD_PTR answer;
    int tries;
    if (viewer == NULL || !KnowViewerProcess()) return 1;
    dialog = WaitForSaveDialog();
    if (dialog == NULL) return 1;
    Press(dialog, IDCANCEL);
    for (tries = 0; tries < 100 && IsWindow(dialog); tries++) Sleep(100);
    if (IsWindow(dialog)) return 1;
    /* The viewer's thread answers once it waits for messages again: in its
       own loop, or in the loop of a message box it shows after the dialog.
       A box takes a moment more to become visible, so it is looked for a
       second before there is said to be none. */
    SendMessageTimeoutA(viewer, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &answer);
    WantedItem = MessageText;
    for (tries = 0; tries < 10 && box == NULL; tries++) {
        box = FindDialog();
        if (box == NULL) Sleep(100);
    }
    if (box == NULL) {
        printf("no message\n");
        return 0;
    }
    GetDlgItemTextW(box, MessageText, text, 1024);
    PrintUtf8(text);
    printf("\n");
    Press(box, IDOK);
    return 0;
}
static int Scroll(int lines) {
    HWND edit = WaitFor(FindEdit);
    if (edit == NULL) return 1;
    if (lines != 0) SendMessageA(edit, EM_LINESCROLL, 0, lines);
    printf("%ld\n", (long)SendMessageA(edit, EM_GETFIRSTVISIBLELINE, 0, 0));
    return 0;
}
static int Message(void) {
    HWND box;
    WCHAR text[1024];
    if (!KnowViewerProcess()) return 1;
    WantedItem = MessageText;
    box = WaitFor(FindDialog);
    if (box == NULL) return 1;
    GetDlgItemTextW(box, MessageText, text, 1024);
    PrintUtf8(text);
    printf("\n");
    Press(box, IDOK);
    return 0;
}

/* Holds PATH open without sharing, as a program that has it open for
   writing does, until standard input ends. */
static int Lock(const char* path) {
    char line[64];
    HANDLE file = CreateFileA(path, GENERIC_READ | GENERIC_WRITE, 0, NULL, OPEN_ALWAYS, 0, NULL);
    printf("locked %d\n", file != INVALID_HANDLE_VALUE ? 1 : 0);
    fflush(stdout);
    while (fgets(line, sizeof line, stdin) != NULL) {
    }
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    return 0;
}

static int Closed(void) {
    int tries;
    for (tries = 0; tries < 200 && FindViewer() != NULL; tries++) Sleep(100);
    return FindViewer() == NULL ? 0 : 1;
}

static int Shot(const char* file, BOOL wholeScreen) {
    HWND viewer = WaitFor(FindViewer);
    RECT area;
    HDC screen, memory;
    HBITMAP picture;
    BITMAPINFOHEADER header;
    BITMAPFILEHEADER head;
    BYTE* pixels;
    int width, height, stride;
    FILE* out;
    if (viewer == NULL) return 1;
    SetForegroundWindow(viewer);
    RedrawWindow(viewer, NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
    Sleep(500);
    GetWindowRect(wholeScreen ? GetDesktopWindow() : viewer, &area);
    width = area.right - area.left;
    height = area.bottom - area.top;
    stride = (width * 3 + 3) & ~3;
    screen = GetDC(NULL);
    memory = CreateCompatibleDC(screen);
    picture = CreateCompatibleBitmap(screen, width, height);
    SelectObject(memory, picture);
    BitBlt(memory, 0, 0, width, height, screen, area.left, area.top, SRCCOPY);
    memset(&header, 0, sizeof header);
    header.biSize = sizeof header;
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = BI_RGB;
    pixels = (BYTE*)malloc((size_t)stride * height);
    GetDIBits(memory, picture, 0, (UINT)height, pixels, (BITMAPINFO*)&header, DIB_RGB_COLORS);
    memset(&head, 0, sizeof head);
    head.bfType = 0x4D42;
    head.bfOffBits = sizeof head + sizeof header;
    head.bfSize = head.bfOffBits + (DWORD)stride * height;
    out = fopen(file, "wb");
    if (out == NULL) return 1;
    fwrite(&head, sizeof head, 1, out);
    fwrite(&header, sizeof header, 1, out);
    fwrite(pixels, (size_t)stride, (size_t)height, out);
    fclose(out);
    return 0;
}

int main(int argc, char** argv) {
    const char* step = argc > 1 ? argv[1] : "";
    if (strcmp(step, "wait") == 0) return Wait();
    if (strcmp(step, "text") == 0) return Text();
    if (strcmp(step, "menu") == 0 && argc > 3) return Menu(argv[2], argv[3]);
    if (strcmp(step, "shortcuts") == 0 && argc > 3) return Shortcuts(argv[2], argv[3]);
    if (strcmp(step, "title") == 0) return Title();
    if (strcmp(step, "notice") == 0) return Notice();
    if (strcmp(step, "fits") == 0) return Fits();
    if (strcmp(step, "version") == 0 && argc > 2) return Version(argv[2]);
    if (strcmp(step, "documents") == 0) return Documents();
    if (strcmp(step, "icons") == 0 && argc > 2) return Icons(argv[2]);
    if (strcmp(step, "key") == 0 && argc > 2)
        return Key(atoi(argv[2]), argc > 3 && strcmp(argv[3], "ctrl") == 0);
    if (strcmp(step, "command") == 0 && argc > 2) return Command(atoi(argv[2]));
    if (strcmp(step, "select") == 0 && argc > 3) return Select(atoi(argv[2]), atoi(argv[3]));
    if (strcmp(step, "save") == 0 && argc > 2) return Save(argv[2]);
    if (strcmp(step, "message") == 0) return Message();
    if (strcmp(step, "cancel") == 0) return Cancel();
    if (strcmp(step, "scroll") == 0) return Scroll(argc > 2 ? atoi(argv[2]) : 0);
    if (strcmp(step, "closed") == 0) return Closed();
    if (strcmp(step, "lock") == 0 && argc > 2) return Lock(argv[2]);
    if (strcmp(step, "shot") == 0 && argc > 2)
        return Shot(argv[2], argc > 3 && strcmp(argv[3], "screen") == 0);
    fprintf(stderr,
            "usage: viewer_client wait|text|menu P L|shortcuts P L|title|notice|fits|version P|icons P|"
            "documents|key CODE [ctrl]|command ID|select A B|save PATH|cancel|scroll [N]|message|closed|"
            "lock PATH|"
            "shot FILE [screen]\n");
    return 2;
}
