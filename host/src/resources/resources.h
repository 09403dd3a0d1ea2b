/* The resources area: the program's own compiled resources, read from the
 * resource script that the build compiles and embeds. What it offers the
 * areas above it: a resource's data, and the dialog template reader. */
#ifndef TOVRIK_HOST_SRC_RESOURCES_RESOURCES_H
#define TOVRIK_HOST_SRC_RESOURCES_RESOURCES_H

#include <windows.h>

#include "base/base.h"
#include "resources/dialog_template.h"
#include "resources/resource_file.h"

/* Raw data of a compiled resource, or NULL. Type and name are integer ids
 * (MAKEINTRESOURCEA) or names matched without regard to case; U.S. English
 * is taken first, as on a system of that language. */
const void *HostFindResourceData(LPCSTR type, LPCSTR name, WORD *language, DWORD *size);

/* The program's icon as an icon file (.ico) holds it: the first icon group
 * of its resources, as the platform's shell shows a program file, with the
 * images the group names. Empty when there is none or an image is missing. */
std::vector<BYTE> HostProgramIconFile(void);

#endif /* TOVRIK_HOST_SRC_RESOURCES_RESOURCES_H */
