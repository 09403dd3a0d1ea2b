/* The program's one module: the host links everything into one program, so
 * every part of it answers to the same instance handle. */
#include "base/base.h"

namespace {

/* Any address of this module serves as its handle. */
char g_moduleAnchor;

} // namespace

HINSTANCE HostModuleInstance(void)
{
    return (HINSTANCE)&g_moduleAnchor;
}
