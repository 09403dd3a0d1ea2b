/* The common controls' PropertySheetA on the host: the pages gathered from
 * the header, the sheet opened and handed to the way that works it, and
 * its answer. */
#include "sheet/sheet_internal.h"

#include <string.h>

#include "sheet/failable_calls.h"

HOST_FAILABLE_CALL(HOST_CALL_PROPERTY_SHEET, "PropertySheetA");

namespace {

/* The page records follow one another at each record's own dwSize, as the
 * platform steps through them; a record too short for the first version
 * is passed over without a page. */
void CollectPages(LPCPROPSHEETHEADERA header, std::vector<HostSheetPageData> *pages)
{
    const BYTE *at = (const BYTE *)header->ppsp;
    for (UINT i = 0; i < header->nPages; ++i) {
        DWORD step;
        memcpy(&step, at, sizeof step);
        PROPSHEETPAGEA_V1 record;
        if (step >= sizeof record) {
            memcpy(&record, at, sizeof record);
            HostSheetPageData page;
            page.record = (const PROPSHEETPAGEA_V1 *)at;
            DWORD size = 0;
            bool ownModule = record.hInstance == NULL || record.hInstance == HostModuleInstance();
            const void *data = ownModule ? HostFindResourceData(RT_DIALOG, record.pszTemplate, nullptr, &size)
                                         : nullptr;
            if (data && HostParseDialogTemplate((const BYTE *)data, size, &page.dialogTemplate))
                pages->push_back(page);
        }
        at += step;
    }
}

} // namespace

INT_PTR WINAPI PropertySheetA(LPCPROPSHEETHEADERA header)
{
    if (HostCallFails(HOST_CALL_PROPERTY_SHEET, nullptr))
        return -1;
    if (!header || header->dwSize < PROPSHEETHEADERA_V1_SIZE || !(header->dwFlags & PSH_PROPSHEETPAGE) ||
        !header->ppsp || (header->hwndParent && !HostLookupWindow(header->hwndParent))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    HostSheet sheet;
    CollectPages(header, &sheet.pages);
    if (sheet.pages.empty())
        return -1;
    const HostSheetWay *way = HostChooseAndOpenSheetWay();
    if (!way)
        return -1;

    /* Modal: the owner takes no input while the sheet is up. */
    HostWindow *owner = HostLookupWindow(header->hwndParent);
    bool ownerEnabled = owner && owner->enabled;
    if (owner)
        owner->enabled = false;
    HostSheet *outer = HostMakeOpenSheet(&sheet, header);
    sheet.current = header->nStartPage < sheet.pages.size() ? (int)header->nStartPage : 0;
    HostShowSheetPage(&sheet, sheet.current);
    HostPumpSheetMessages(&sheet);

    way->run(&sheet);
    /* However the way ended, a sheet still open is cancelled. */
    if (sheet.state == HOST_SHEET_OPEN)
        HostPressSheetButton(&sheet, IDCANCEL);
    if (way->close)
        way->close();

    HostCloseOpenSheet(&sheet, outer);
    if (HostWindow *stillThere = HostLookupWindow(header->hwndParent))
        stillThere->enabled = ownerEnabled;
    return sheet.state == HOST_SHEET_OK || sheet.applied ? 1 : 0;
}
