/* The program's compiled resources, for tests to read back: a resource's
 * raw data (HostFindResourceData) and the dialog template reader
 * (HostParseDialogTemplate) that the property sheet builds its pages with. */
#ifndef TOVRIK_HOST_CONTROL_RESOURCES_CONTROL_H
#define TOVRIK_HOST_CONTROL_RESOURCES_CONTROL_H

#include "resources/resources.h"

#endif /* TOVRIK_HOST_CONTROL_RESOURCES_CONTROL_H */
