// The pages of the dialog: which controls each page shows and where they stand beside the
// texts, and the System, Processor, Memory and suite pages' texts.
#include "wrensi.h"
#include "sires.h"
#include "ceplatform.h"
#include <commctrl.h>
#include <stdio.h>

// Builds and arranges the dialog's pages. SiShowPage is the way in: it has the page's function
// fill a label text and a value text, sizes both columns for the longer one through SiLayoutPage,
// and then puts the texts into the two controls. A value belongs to the label on the same line, so
// the page functions pad with empty lines, and the extra controls are placed by row number over
// lines left free for them. SiShowPage also records the page in g_si.tab, which the dialog's timer
// and help use.
#define SI_SYSTEM_LABELS 1288
#define SI_WIN32_CE 1289
#define SI_PROCESSOR_LABELS 1290
#define SI_MIPS 1291
#define SI_SHX 1292
#define SI_UNKNOWN_ARCH 1293
#define SI_MEMORY_LABELS 1294
#define SI_NO_CARD 1295
#define SI_MARLIN_LABELS 1305
#define SI_WAS_FORMAT 1306
#define SI_STUB_OK 1307
#define SI_STUB_OLD 1308
#define SI_START_MENU 1252
#define SI_START_UP 1253
#define SI_STUB_FILE 1254
#define SI_STUB_SIZE 54272
#define SI_NAME_CHARS 256

// Which page shows each of the extra controls (-1: none).
struct SiPlaced {
    int id;
    int tab;
};
// This table decides only whether a control is visible; its position comes from SiLayoutPage. The
// -1 matches no page, so that control stays hidden on all of them.
static const SiPlaced kPlaced[] = {
    {IDC_SI_IDLE, SI_TAB_SYSTEM},
    {IDC_SI_MINUTES, SI_TAB_SYSTEM},
    {IDC_SI_COMPACT, SI_TAB_MEMORY},
    {IDC_SI_USED_TIME, SI_TAB_BATTERY},
    {IDC_SI_HOURS_EDIT, SI_TAB_BATTERY},
    {IDC_SI_HOURS, SI_TAB_BATTERY},
    {IDC_SI_ENABLE, SI_TAB_BATTERY},
    {IDC_SI_NOTIFY, SI_TAB_BATTERY},
    {IDC_SI_SHOW, SI_TAB_BATTERY},
    {IDC_SI_AUTO_B, SI_TAB_BATTERY},
    {IDC_SI_RECH_F, SI_TAB_BATTERY},
    {IDC_SI_RECHARGE, SI_TAB_BATTERY},
    {IDC_SI_AC_TIME, -1},
    {IDC_SI_SQUIRT, SI_TAB_MARLIN},
};

// The rows beside which the extra controls stand.
#define SI_IDLE_ROW 1
// Rows count from 0 at the top of the texts and have to follow the order of lines in the label
// strings and page functions.
#define SI_USED_TIME_ROW 1
#define SI_HOURS_ROW 3
#define SI_GAP 4
#define SI_LABEL_WIDTH 92
#define SI_EDIT_WIDTH 40

static void Place(HWND dialog, int id, int x, int y, int w, int h) {
    SetWindowPos(GetDlgItem(dialog, id), NULL, x, y, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
}

// The texts' area: below the tabs, the labels left of the values.
static void TextArea(HWND dialog, RECT *area) {
    RECT client, tabs;
    GetClientRect(dialog, &client);
    GetClientRect(GetDlgItem(dialog, IDC_SI_TABS), &tabs);
    // Turns the control's whole area into the area below its headers, so tabs.top becomes the
    // lower edge of the headers. SiLayoutPage puts the control at 0,0, so its coordinates serve as
    // the dialog's.
    SendDlgItemMessageW(dialog, IDC_SI_TABS, TCM_ADJUSTRECT, FALSE, (LPARAM)&tabs);
    SetRect(area, 0, tabs.top + SI_GAP, client.right, client.bottom);
}

// Works from the measured line height, so the controls follow the font. With h = 13, top = 24 and
// 6 lines, the buttons below the texts start at 24 + 78 + 4 = 106.
void SiLayoutPage(HWND dialog, int tab, int lines) {
    RECT area;
    TextArea(dialog, &area);
    int h = g_si.lineHeight, top = area.top, width = area.right;
    int valuesX = SI_LABEL_WIDTH + SI_GAP, below = top + lines * h + SI_GAP;
    Place(dialog, IDC_SI_TABS, 0, 0, width, top - SI_GAP);
    Place(dialog, IDC_SI_LABELS, 0, top, SI_LABEL_WIDTH, lines * h);
    Place(dialog, IDC_SI_VALUES, valuesX, top, width - valuesX, lines * h);
    // An edit is 2 pixels taller than a line and starts 1 pixel higher, which centres it on its
    // row. Its unit text starts at 92 + 4 + 40 + 4 = 140.
    int editH = h + 2, unitX = valuesX + SI_EDIT_WIDTH + SI_GAP;
    if (tab == SI_TAB_SYSTEM) {
        Place(dialog, IDC_SI_IDLE, valuesX, top + SI_IDLE_ROW * h - 1, SI_EDIT_WIDTH, editH);
        Place(dialog, IDC_SI_MINUTES, unitX, top + SI_IDLE_ROW * h, width - unitX, h);
    } else if (tab == SI_TAB_BATTERY) {
        Place(dialog, IDC_SI_USED_TIME, 0, top + SI_USED_TIME_ROW * h, SI_LABEL_WIDTH, h);
        Place(dialog, IDC_SI_HOURS_EDIT, valuesX, top + SI_HOURS_ROW * h - 1, SI_EDIT_WIDTH, editH);
        Place(dialog, IDC_SI_HOURS, unitX, top + SI_HOURS_ROW * h, width - unitX, h);
        // The check boxes stand in two columns and two rows, with the recharge factor to their
        // right. At a width of 240 its edit runs from 190 for 46 pixels and ends 4 before the
        // border.
        int half = width / 2, rowH = h + 8;
        Place(dialog, IDC_SI_ENABLE, SI_GAP, below, half / 2 + 12, rowH);
        Place(dialog, IDC_SI_NOTIFY, half / 2 + 20, below, half / 2 + 8, rowH);
        Place(dialog, IDC_SI_SHOW, SI_GAP, below + rowH, half / 2 + 12, rowH);
        Place(dialog, IDC_SI_AUTO_B, half / 2 + 20, below + rowH, half / 2 + 8, rowH);
        Place(dialog, IDC_SI_RECH_F, half + 24, below + 3, 44, h);
        Place(dialog, IDC_SI_RECHARGE, half + 70, below, width - half - 74, editH);
    } else if (tab == SI_TAB_MEMORY) {
        Place(dialog, IDC_SI_COMPACT, SI_GAP, below, 80, h + 10);
    } else if (tab == SI_TAB_MARLIN) {
        Place(dialog, IDC_SI_SQUIRT, SI_GAP, below, 90, h + 10);
    }
    // Runs for the whole table on each layout, so the controls of the page just left are hidden as
    // well.
    for (const SiPlaced &p : kPlaced)
        ShowWindow(GetDlgItem(dialog, p.id), p.tab == tab ? SW_SHOW : SW_HIDE);
}

// The two texts are static, which keeps them off the stack; they are therefore started anew on
// each call, and a page function must not call back into this one.
void SiShowPage(HWND dialog, int tab) {
    static SiText labels, values;
    SiTextStart(&labels);
    SiTextStart(&values);
    g_si.tab = tab;
    switch (tab) {
    case SI_TAB_SYSTEM:
        SiSystemPage(&labels, &values);
        break;
    case SI_TAB_PROCESSOR:
        SiProcessorPage(&labels, &values);
        break;
    case SI_TAB_MEMORY:
        // The same id replaces the running timer, so each page gets its own period and counts it
        // anew from this redraw.
        SetTimer(dialog, SI_TIMER_ID, SI_MEMORY_PERIOD_MS, NULL);
        SiMemoryPage(&labels, &values);
        break;
    case SI_TAB_BATTERY:
        SetTimer(dialog, SI_TIMER_ID, SI_BATTERY_PERIOD_MS, NULL);
        SiBatteryPage(&labels, &values);
        break;
    default:
        // A number that fits no case above ends up on the suite page.
        SiMarlinPage(&labels, &values);
        break;
    }
    int lines = SiLineCount(labels.text);
    int valueLines = SiLineCount(values.text);
    // The longer column sets the height, so neither text is cut off.
    SiLayoutPage(dialog, tab, lines > valueLines ? lines : valueLines);
    SetDlgItemTextW(dialog, IDC_SI_LABELS, labels.text);
    SetDlgItemTextW(dialog, IDC_SI_VALUES, values.text);
}

static void EmptyLines(SiText *t, int n) {
    for (int i = 0; i < n; i++)
        SiTextAdd(t, L"\r\n");
}

static void DecimalLine(SiText *t, long value) {
    wchar_t text[24];
    _snwprintf(text, 24, L"%ld", value);
    text[23] = 0;
    SiTextLine(t, text);
}

void SiSystemPage(SiText *labels, SiText *values) {
    SiTextAdd(labels, Nls.GetNLS(SI_SYSTEM_LABELS));
    // These lines leave room beside the first labels; the idle time-out edit stands over the
    // second (SI_IDLE_ROW).
    EmptyLines(values, 4);
    wchar_t name[SI_NAME_CHARS];
    static const UINT kNames[] = {SPI_GETOEMINFO, SPI_GETPLATFORMTYPE};
    for (UINT action : kNames) {
        // Emptied first, so a query that fails without writing gives an empty line and the rows
        // below keep their places.
        name[0] = 0;
        SystemParametersInfoW(action, sizeof(name), name, 0);
        name[SI_NAME_CHARS - 1] = 0;
        SiTextLine(values, name);
    }
    EmptyLines(values, 2);
    OSVERSIONINFOW version = {};
    // GetVersionExW checks this size and fails when it is not set.
    version.dwOSVersionInfoSize = sizeof(version);
    GetVersionExW(&version);
    DecimalLine(values, (long)version.dwMajorVersion);
    DecimalLine(values, (long)version.dwMinorVersion);
    DecimalLine(values, (long)version.dwBuildNumber);
    SiTextAdd(values, Nls.GetNLS(SI_WIN32_CE));
}

static const wchar_t *ArchitectureName(WORD architecture) {
    // The numbers are the platform's PROCESSOR_ARCHITECTURE_ values for MIPS, SHx and ARM.
    switch (architecture) {
    case 1:
        return Nls.GetNLS(SI_MIPS);
    case 4:
        return Nls.GetNLS(SI_SHX);
    case 5:
        return L"StrongARM";
    default:
        return Nls.GetNLS(SI_UNKNOWN_ARCH);
    }
}

void SiProcessorPage(SiText *labels, SiText *values) {
    SiTextAdd(labels, Nls.GetNLS(SI_PROCESSOR_LABELS));
    SYSTEM_INFO info;
    CeGetSystemInfo(&info);
    EmptyLines(values, 4);
    SiTextLine(values, ArchitectureName(info.wProcessorArchitecture));
    SiTextNumberLine(values, info.dwPageSize);
    DecimalLine(values, (long)info.dwNumberOfProcessors);
    DecimalLine(values, (long)info.dwProcessorType);
    SiTextNumberLine(values, info.dwAllocationGranularity);
    DecimalLine(values, (long)info.wProcessorLevel);
    DecimalLine(values, (long)info.wProcessorRevision);
}

// Used, available and total of a volume (low 32 bits each); 0 when it cannot be read.
static int VolumeLines(SiText *values, const wchar_t *path, ULONGLONG *total) {
    ULARGE_INTEGER available, size, free;
    // On failure no line has been added yet, so the caller can put other lines in their place.
    if (!CeGetDiskFreeSpaceExW(path, &available, &size, &free))
        return 0;
    SiTextNumberLine(values, (uint32_t)(size.QuadPart - available.QuadPart));
    SiTextNumberLine(values, (uint32_t)available.QuadPart);
    SiTextNumberLine(values, (uint32_t)size.QuadPart);
    *total = size.QuadPart;
    return 1;
}

// SiStorageCard leaves the path empty when it finds no card; the test on the first character ends
// that case before the volume is asked.
static int VolumeTotal(const wchar_t *path, ULONGLONG *total) {
    ULARGE_INTEGER available, size, free;
    if (!path[0] || !CeGetDiskFreeSpaceExW(path, &available, &size, &free))
        return 0;
    *total = size.QuadPart;
    return 1;
}

void SiMemoryPage(SiText *labels, SiText *values) {
    SiTextAdd(labels, Nls.GetNLS(SI_MEMORY_LABELS));
    MEMORYSTATUS memory = {};
    CeGlobalMemoryStatus(&memory);
    EmptyLines(values, 1);
    DecimalLine(values, (long)memory.dwMemoryLoad);
    SiTextNumberLine(values, (uint32_t)memory.dwTotalPhys);
    SiTextNumberLine(values, (uint32_t)memory.dwAvailPhys);
    EmptyLines(values, 1);
    ULONGLONG storeTotal = 0, cardTotal = 0;
    if (!VolumeLines(values, L"\\", &storeTotal))
        EmptyLines(values, 3);
    EmptyLines(values, 1);
    wchar_t card[MAX_PATH];
    SiStorageCard(card, MAX_PATH);
    // A folder that lies in the object store itself reports the store's total, so an equal total
    // is taken as no card.
    if (VolumeTotal(card, &cardTotal) && cardTotal != storeTotal)
        VolumeLines(values, card, &cardTotal);
    else
        SiTextAdd(values, Nls.GetNLS(SI_NO_CARD));
}

// "Version is OK!" when the older stub program has the size of the version that works
// with this suite.
static UINT StubVersion(void) {
    HANDLE file = CreateFileW(Nls.GetNLS(SI_STUB_FILE), GENERIC_READ, FILE_SHARE_READ, NULL,
                              OPEN_EXISTING, 0, NULL);
    // A stub file that is missing or cannot be opened is reported like one of the wrong size.
    if (file == INVALID_HANDLE_VALUE)
        return SI_STUB_OLD;
    SiCountHandle(SI_FILES, 1);
    DWORD high = 0, size = GetFileSize(file, &high);
    CloseHandle(file);
    SiCountHandle(SI_FILES, -1);
    return size == SI_STUB_SIZE && high == 0 ? SI_STUB_OK : SI_STUB_OLD;
}

void SiMarlinPage(SiText *labels, SiText *values) {
    SiTextAdd(labels, Nls.GetNLS(SI_MARLIN_LABELS));
    EmptyLines(values, 2);
    wchar_t format[64], line[SI_LINE_CHARS];
    lstrcpynW(format, Nls.GetNLS(SI_WAS_FORMAT), 64);
    for (int i = 0; i < SI_HANDLE_KINDS; i++) {
        // Shows the present count of each handle kind beside the count at the last showing: 3 that
        // has grown to 5 is given as 5 and 3, and on the next visit as 5 and 5.
        SiFormatTwo(format, g_si.handles[i], g_si.handlesShown[i], line, SI_LINE_CHARS);
        SiTextLine(values, line);
    }
    wchar_t path[MAX_PATH], menu[MAX_PATH];
    SiStorageCard(path, MAX_PATH);
    SiTextLine(values, path);
    SiSuiteFolder(L"szStartMenu", SI_START_MENU, menu, MAX_PATH);
    SiTextLine(values, menu);
    SiSuiteFolder(L"szStartUp", SI_START_UP, path, MAX_PATH);
    SiTextLine(values, path);
    // With 0 as fallback the path stays empty when the value cannot be read.
    SiSuiteFolder(L"szStartProgs", 0, path, MAX_PATH);
    size_t skip = wcslen(menu);
    // Shows the Programs folder without its Start Menu part. For "\Windows\Start Menu", 19
    // characters, the path "\Windows\Start Menu\Programs" leaves "\Programs". Only the length is
    // used, and a path shorter than that gives an empty line.
    SiTextLine(values, wcslen(path) >= skip ? path + skip : L"");
    SiTextAdd(values, Nls.GetNLS(StubVersion()));
    // Copied after the lines are built, otherwise both numbers of a line would be the same.
    // StubVersion has closed its file by then, so its own count does not show up.
    memcpy(g_si.handlesShown, g_si.handles, sizeof(g_si.handles));
}
