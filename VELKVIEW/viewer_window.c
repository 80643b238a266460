#include "viewer_window.h"

#include "about_box.h"
#include "report_clipboard.h"
#include "report_file.h"
#include "report_selection.h"
#include "velk32.h"
#include "viewer_commands.h"
#include "viewer_texts.h"

/* The first size of the window, in the font's cells: at least this many
   columns, more where the report has a longer line (the Windows line may
   be), and a column to spare. */
#define ShownColumns 80
#define ShownRows 40
/* The notice above the report, in lines of the interface font. */
#define NoticeLines 3
#define FontPoints 10

typedef struct Viewer {
    WindowCalls Calls;
    ReportSource Source;
    ShownReport Report;
    HWND Window;
    HWND Edit;
    HWND Notice; /* null but where the report cannot be shown right */
    HFONT Font;
} Viewer;

static Viewer View;

/* Whether a font of the screen's is of a fixed pitch and, for the Japanese
   one, of the Japanese character set. */
static BOOL FontServes(HDC screen, HFONT font, BOOL japanese) {
    TEXTMETRICA metrics;
    HGDIOBJ before;
    BOOL measured;
    if (font == NULL) return FALSE;
    before = SelectObject(screen, font);
    measured = GetTextMetricsA(screen, &metrics);
    SelectObject(screen, before);
    /* TMPF_FIXED_PITCH set means a variable pitch. */
    return measured && (metrics.tmPitchAndFamily & TMPF_FIXED_PITCH) == 0 &&
           (metrics.tmCharSet == SHIFTJIS_CHARSET) == japanese;
}

/* A Japanese fixed-pitch font shows the report as it is laid out: its
   labels are padded by the byte, and each byte takes half a full-width
   cell. Windows finds the installed one by the character set when the face
   is missing. Where the window cannot show the Japanese (the notice), and
   where no Japanese font is there, a fixed-pitch font of the system's own
   character set keeps the columns in line: a Japanese one would take the
   bytes of the system's code page as pairs where they are none, and its
   cells would drift from the labels' padding. */
HFONT CreateReportFont(HDC screen, BOOL japanese) {
    LOGFONTA wanted;
    BYTE* clear = (BYTE*)&wanted;
    unsigned i;
    HFONT font;
    for (i = 0; i < sizeof wanted; i++) clear[i] = 0;
    wanted.lfHeight = -MulDiv(FontPoints, GetDeviceCaps(screen, LOGPIXELSY), 72);
    wanted.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
    if (japanese) {
        wanted.lfCharSet = SHIFTJIS_CHARSET;
        /* The face's own name only reads right in code page 932; elsewhere
           the system knows it by its Latin one. */
        lstrcpynA(wanted.lfFaceName, GetACP() == VELK32_CODE_PAGE ? JapaneseFontFace : JapaneseFontFaceLatin,
                  LF_FACESIZE);
        font = CreateFontIndirectA(&wanted);
        if (FontServes(screen, font, TRUE)) return font;
        if (font != NULL) DeleteObject(font);
    }
    wanted.lfCharSet = DEFAULT_CHARSET;
    lstrcpynA(wanted.lfFaceName, "Courier New", LF_FACESIZE);
    font = CreateFontIndirectA(&wanted);
    if (FontServes(screen, font, FALSE)) return font;
    if (font != NULL) DeleteObject(font);
    /* Every system has this one, of its own character set and fixed. */
    return (HFONT)GetStockObject(ANSI_FIXED_FONT);
}

/* The window's outer size for columns x ShownRows cells of the font, and
   the notice's height above them, within the work area. */
static SIZE FirstWindowSize(HDC screen, HFONT font, HMENU menu, DWORD columns, int noticeHeight) {
    TEXTMETRICA metrics;
    RECT frame;
    RECT work;
    SIZE size;
    const HGDIOBJ before =
        SelectObject(screen, font != NULL ? (HGDIOBJ)font : GetStockObject(SYSTEM_FIXED_FONT));
    GetTextMetricsA(screen, &metrics);
    SelectObject(screen, before);
    frame.left = 0;
    frame.top = 0;
    frame.right = (int)columns * metrics.tmAveCharWidth + GetSystemMetrics(SM_CXVSCROLL) +
                  4 * GetSystemMetrics(SM_CXEDGE);
    frame.bottom = ShownRows * metrics.tmHeight + GetSystemMetrics(SM_CYHSCROLL) +
                   4 * GetSystemMetrics(SM_CYEDGE) + noticeHeight;
    AdjustWindowRectEx(&frame, WS_OVERLAPPEDWINDOW, menu != NULL, 0);
    size.cx = frame.right - frame.left;
    size.cy = frame.bottom - frame.top;
    if (SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0)) {
        if (size.cx > work.right - work.left) size.cx = work.right - work.left;
        if (size.cy > work.bottom - work.top) size.cy = work.bottom - work.top;
    }
    return size;
}

/* Puts the held report into the edit control, keeping the line at its top
   where a refresh finds it. */
static BOOL ShowReport(void) {
    WindowText* text = ToWindowText(&View.Calls, View.Report.Bytes, (int)View.Report.Length);
    const LRESULT topLine = SendMessageA(View.Edit, EM_GETFIRSTVISIBLELINE, 0, 0);
    BOOL shown;
    if (text == NULL) return FALSE;
    shown = View.Calls.SetWindowText(View.Edit, text);
    FreeWindowText(text);
    if (topLine > 0) SendMessageA(View.Edit, EM_LINESCROLL, 0, topLine);
    return shown;
}

static void Refresh(void) {
    if (!TakeReport(&View.Report, View.Source) || !ShowReport())
        ShowMessage(&View.Calls, View.Window, TextNoRefresh, MB_OK | MB_ICONWARNING);
}

/* The positions of the edit control's whole text, in its own units, which
   its selection counts too: bytes or characters, whatever the system's
   control counts. */
static DWORD EditPositions(void) {
    const LRESULT lines = SendMessageA(View.Edit, EM_GETLINECOUNT, 0, 0);
    const LRESULT last = SendMessageA(View.Edit, EM_LINEINDEX, (WPARAM)(lines > 0 ? lines - 1 : 0), 0);
    if (last < 0) return 0;
    return (DWORD)last + (DWORD)SendMessageA(View.Edit, EM_LINELENGTH, (WPARAM)last, 0);
}

/* With nothing selected, or all of it, the whole report shown, as the library's export
   puts a report there; otherwise the selected bytes of it. Either way what
   is copied is what the window shows and what a save writes. */
static void Copy(void) {
    DWORD start = 0;
    DWORD end = 0;
    BOOL copied;
    SendMessageA(View.Edit, EM_GETSEL, (WPARAM)&start, (LPARAM)&end);
    if (start == end || (start == 0 && end >= EditPositions())) {
        copied = CopyReportBytes(View.Window, View.Report.Bytes, View.Report.Length);
    } else {
        const ByteRange range = SelectedBytes(View.Report.Bytes, View.Report.Length, start, end,
                                              View.Calls.Wide ? SelectionInUtf16 : SelectionInBytes);
        copied = CopyReportBytes(View.Window, View.Report.Bytes + range.First, range.End - range.First);
    }
    if (!copied) ShowMessage(&View.Calls, View.Window, TextNoCopy, MB_OK | MB_ICONWARNING);
}

static void SaveAs(void) {
    if (SaveReportAs(&View.Calls, View.Window, &View.Report) == SaveFailed)
        ShowMessage(&View.Calls, View.Window, TextNoSave, MB_OK | MB_ICONWARNING);
}

/* The ANSI window draws its text in the system's own code page: where that
   is not 932 the report's Japanese shows as other signs. The window still
   shows the bytes, whose figures, names and versions read right in any
   code page, and says why the rest does not. */
static BOOL CannotShowReport(void) { return CannotShowJapanese(&View.Calls, GetACP()); }

/* The notice's height for the interface font, 0 without a notice. */
static int NoticeHeight(HDC screen) {
    TEXTMETRICA metrics;
    const HGDIOBJ before = SelectObject(screen, GetStockObject(DEFAULT_GUI_FONT));
    const BOOL measured = GetTextMetricsA(screen, &metrics);
    SelectObject(screen, before);
    if (!CannotShowReport()) return 0;
    return (measured ? metrics.tmHeight : 16) * NoticeLines + 2 * GetSystemMetrics(SM_CYEDGE);
}

static BOOL CreateNotice(HWND window) {
    WindowText* className = ToWindowText(&View.Calls, "STATIC", -1);
    WindowText* text = LoadViewerText(&View.Calls, TextCannotShow);
    if (className != NULL && text != NULL) {
        View.Notice = View.Calls.CreateWindowEx(0, className, text, WS_CHILD | WS_VISIBLE | SS_LEFT, 0, 0, 0,
                                                0, window, NULL, (HINSTANCE)GetModuleHandleA(NULL), NULL);
        if (View.Notice != NULL)
            SendMessageA(View.Notice, WM_SETFONT, (WPARAM)GetStockObject(DEFAULT_GUI_FONT), FALSE);
    }
    FreeWindowText(className);
    FreeWindowText(text);
    return View.Notice != NULL;
}

static void PlaceChildren(int width, int height) {
    int top = 0;
    if (View.Notice != NULL) {
        HDC screen = GetDC(View.Window);
        top = NoticeHeight(screen);
        ReleaseDC(View.Window, screen);
        MoveWindow(View.Notice, GetSystemMetrics(SM_CXEDGE), GetSystemMetrics(SM_CYEDGE),
                   width - 2 * GetSystemMetrics(SM_CXEDGE), top - GetSystemMetrics(SM_CYEDGE), TRUE);
    }
    MoveWindow(View.Edit, 0, top, width, height > top ? height - top : 0, TRUE);
}

static BOOL CreateEdit(HWND window) {
    WindowText* className = ToWindowText(&View.Calls, "EDIT", -1);
    if (className == NULL) return FALSE;
    View.Edit = View.Calls.CreateWindowEx(WS_EX_CLIENTEDGE, className, NULL,
                                          WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE |
                                              ES_READONLY | ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_NOHIDESEL,
                                          0, 0, 0, 0, window, NULL, (HINSTANCE)GetModuleHandleA(NULL), NULL);
    FreeWindowText(className);
    if (View.Edit == NULL) return FALSE;
    if (View.Font != NULL) SendMessageA(View.Edit, WM_SETFONT, (WPARAM)View.Font, FALSE);
    return TRUE;
}

static LRESULT CALLBACK ViewerProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            View.Window = window;
            if (CannotShowReport() && !CreateNotice(window)) return -1;
            return CreateEdit(window) && ShowReport() ? 0 : -1;
        case WM_SIZE:
            PlaceChildren(LOWORD(lParam), HIWORD(lParam));
            return 0;
        case WM_SETFOCUS:
            SetFocus(View.Edit);
            return 0;
        case WM_CTLCOLORSTATIC:
            /* A read-only edit control is grey by default; the report is a
               document to read, so it gets the window colours, and the
               notice above it with it. */
            if ((HWND)lParam == View.Edit || (HWND)lParam == View.Notice) {
                SetTextColor((HDC)wParam, GetSysColor(COLOR_WINDOWTEXT));
                SetBkColor((HDC)wParam, GetSysColor(COLOR_WINDOW));
                return (LRESULT)GetSysColorBrush(COLOR_WINDOW);
            }
            break;
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case CommandRefresh:
                    Refresh();
                    return 0;
                case CommandCopy:
                    Copy();
                    return 0;
                case CommandSaveAs:
                    SaveAs();
                    return 0;
                case CommandSelectAll:
                    SendMessageA(View.Edit, EM_SETSEL, 0, -1);
                    return 0;
                case CommandAbout:
                    ShowAbout(&View.Calls, window);
                    return 0;
                case CommandClose:
                    DestroyWindow(window);
                    return 0;
            }
            break;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
    }
    return View.Calls.DefWindowProc(window, message, wParam, lParam);
}

static HWND CreateViewerWindow(HINSTANCE instance) {
    WNDCLASSA windowClass;
    WindowText* className = ToWindowText(&View.Calls, ViewerClassName, -1);
    WindowText* title = LoadViewerText(&View.Calls, TextTitle);
    HWND window = NULL;
    if (className != NULL && title != NULL) {
        HDC screen = GetDC(NULL);
        HMENU menu = LoadMenuA(instance, MAKEINTRESOURCEA(ViewerMenu));
        SIZE size;
        DWORD columns = WidestLine(&View.Report) + 1;
        if (columns < ShownColumns) columns = ShownColumns;
        View.Font = CreateReportFont(screen, !CannotShowReport());
        size = FirstWindowSize(screen, View.Font, menu, columns, NoticeHeight(screen));
        ReleaseDC(NULL, screen);
        windowClass.style = 0;
        windowClass.lpfnWndProc = ViewerProcedure;
        windowClass.cbClsExtra = 0;
        windowClass.cbWndExtra = 0;
        windowClass.hInstance = instance;
        windowClass.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(ViewerIcon));
        windowClass.hCursor = LoadCursorA(NULL, (LPCSTR)IDC_ARROW);
        windowClass.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
        windowClass.lpszMenuName = NULL;
        windowClass.lpszClassName = (LPCSTR)className;
        if (View.Calls.RegisterClass(&windowClass)) {
            window = View.Calls.CreateWindowEx(0, className, title, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                                               CW_USEDEFAULT, size.cx, size.cy, NULL, menu, instance, NULL);
        }
        if (window == NULL && menu != NULL) DestroyMenu(menu);
    }
    FreeWindowText(className);
    FreeWindowText(title);
    return window;
}

int RunViewer(HINSTANCE instance, int show, ReportSource source) {
    HACCEL shortcuts;
    MSG message;
    ChooseWindowCalls(&View.Calls);
    View.Source = source;
    if (!TakeReport(&View.Report, source)) {
        ShowMessage(&View.Calls, NULL, TextNoReport, MB_OK | MB_ICONERROR);
        return 1;
    }
    if (CreateViewerWindow(instance) == NULL) {
        ShowMessage(&View.Calls, NULL, TextNoWindow, MB_OK | MB_ICONERROR);
        ReleaseReport(&View.Report);
        return 1;
    }
    shortcuts = LoadAcceleratorsA(instance, MAKEINTRESOURCEA(ViewerShortcuts));
    ShowWindow(View.Window, show);
    UpdateWindow(View.Window);
    /* The wide loop for a wide window: the ANSI one would hand it typed
       characters converted to the system's code page and back. */
    while (View.Calls.GetMessage(&message, NULL, 0, 0) > 0) {
        if (shortcuts != NULL && View.Calls.TranslateAccelerator(View.Window, shortcuts, &message)) continue;
        TranslateMessage(&message);
        View.Calls.DispatchMessage(&message);
    }
    ReleaseReport(&View.Report);
    if (View.Font != NULL) DeleteObject(View.Font);
    return (int)message.wParam;
}
