/* Whether a file is a whole window module of this build, asked of the file
 * itself before it is loaded: a module cut short on disk (an upgrade that
 * was interrupted) would be mapped by the loader and fault on its first
 * missing page. */
#ifndef TOVRIK_HOST_SRC_SHEET_SHEET_WINDOW_FILE_H
#define TOVRIK_HOST_SRC_SHEET_SHEET_WINDOW_FILE_H

#include <string>

/* TRUE when `path` is a shared object for this machine whose headers and
 * segments all lie within the file, and which carries the window module's
 * mark of this build; else FALSE, with why in `why` (one line, naming
 * the path). */
bool HostIsWholeSheetWindowFile(const std::string &path, std::string *why);

#endif /* TOVRIK_HOST_SRC_SHEET_SHEET_WINDOW_FILE_H */
