/* Message boxes and beeps: the host has no dialog to show a box in, so its
 * caption and text go to standard error (and a beep to a terminal there),
 * and each is recorded for tests. */
#include "window/window.h"
#include "window/window_records.h"

#include <stdio.h>
#include <unistd.h>

namespace {

struct Shown {
    std::vector<HostMessageBox> boxes;
    std::vector<UINT> beeps;
};

Shown &Record()
{
    static Shown shown;
    return shown;
}

bool g_registered = HostRegisterReset([] { Record() = Shown{}; });

} // namespace

int WINAPI MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type)
{
    Shown &shown = Record();
    HostMessageBox box = {};
    box.owner = owner;
    HostCopyCut(text ? text : "", box.text, sizeof box.text);
    HostCopyCut(caption ? caption : "Error", box.caption, sizeof box.caption);
    box.type = type;
    box.beepsBefore = (int)shown.beeps.size();
    shown.boxes.push_back(box);
    fprintf(stderr, "[%s]\n%s\n", box.caption, box.text);
    return IDOK;
}

BOOL WINAPI MessageBeep(UINT type)
{
    Record().beeps.push_back(type);
    if (isatty(STDERR_FILENO))
        fputc('\a', stderr);
    return TRUE;
}

int HostMessageBoxCount(void)
{
    return (int)Record().boxes.size();
}

const HostMessageBox *HostMessageBoxAt(int index)
{
    return HostRecordAt(Record().boxes, index);
}

int HostBeepCount(void)
{
    return (int)Record().beeps.size();
}

UINT HostBeepTypeAt(int index)
{
    const UINT *type = HostRecordAt(Record().beeps, index);
    return type ? *type : 0;
}
