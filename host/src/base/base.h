/* The base of the host layer, which every area builds on and which names
 * none of them: the last error and forced failures (forced_failures.h),
 * the errno map, the reset, text copies and the code page 1252
 * conversions, and POSIX path text (files themselves: posix_files.h). */
#ifndef TOVRIK_HOST_SRC_BASE_BASE_H
#define TOVRIK_HOST_SRC_BASE_BASE_H

#include <windows.h>

#include <string>
#include <vector>

#include "base/forced_failures.h"

/* ---- Errors ---- */

/* The platform's error for a failed host call's errno; `otherwise` for an
 * errno that has no counterpart. */
DWORD HostErrorFromErrno(int error, DWORD otherwise);

/* ---- The reset ---- */

/* Each area registers what it drops when the layer is reset to a fresh
 * process (HostResetLayer); the base calls them without knowing whose they
 * are. Returns TRUE, so that a file can register from a static's
 * initialiser. */
typedef void (*HostAreaReset)(void);
bool HostRegisterReset(HostAreaReset reset);

/* ---- What the run owes and tells ---- */

/* Work an area holds back until the run's effects leave the process (a
 * save made in one piece): done by HostFinishPendingWork, which the start
 * of a program and the end of the run call. Returns TRUE, as
 * HostRegisterReset does. */
typedef void (*HostPendingWork)(void);
bool HostRegisterPendingWork(HostPendingWork work);
void HostFinishPendingWork(void);

/* Tells the user of a failure after start-up, in UTF-8: one line on
 * standard error, "tovrik: " and the text, once a run for the same words;
 * and through `show` where a way of showing the sheet registered one (the
 * window, whose user reads no standard error). */
typedef void (*HostNoticeShow)(const char *utf8Text);
void HostSetNoticeShow(HostNoticeShow show);
void HostTellUser(const std::string &text);

/* ---- The program's module ---- */

/* The instance handle of the program's own module: the host has one. */
HINSTANCE HostModuleInstance(void);

/* ---- Text ---- */

/* The record a test asks for by index, or NULL past either end. */
template <typename Record>
const Record *HostRecordAt(const std::vector<Record> &records, int index)
{
    return index >= 0 && (size_t)index < records.size() ? &records[index] : nullptr;
}

/* Copies as much of `text` as `size` bytes hold (size at least 1) and
 * terminates it; the number of characters copied. */
size_t HostCopyCut(const std::string &text, char *dest, size_t size);

/* The upper case of an ANSI byte, as lstrcmpiA compares. */
unsigned char HostUpperAnsi(unsigned char c);

/* The one conversion between the program's ANSI text (code page 1252) and
 * the host's text (UTF-8), the rule windows.h states. A character that code
 * page 1252 lacks becomes the platform's best-fit letter for it (Ł as L),
 * and where there is none its default character '?', one for each UTF-16
 * unit, as the platform's A calls give it. */
std::string HostAnsiFromUtf16(const WORD *text, size_t length);
/* FALSE when `text` is not UTF-8 or has a character that code page 1252
 * lacks, so that typing can refuse it; `ansi` then holds such a character
 * as the platform's A calls give it, and '?' for each byte that starts no
 * character. */
bool HostAnsiFromUtf8(const char *text, size_t length, std::string *ansi);
std::string HostUtf8FromAnsi(const char *text, size_t length);
/* Appends one code point as UTF-8. */
void HostAppendUtf8(DWORD codePoint, std::string *utf8);
/* One character each way: FALSE for a code point code page 1252 lacks,
 * with its best-fit letter or '?'. */
bool HostAnsiFromCodePoint(DWORD codePoint, char *ansi);
WORD HostCodePointFromAnsi(unsigned char c);

/* ---- POSIX paths ---- */

/* The user's home folder: $HOME, else the account's; "" when neither. */
std::string HostHomeFolder(void);

/* Drops the slashes at the end of a folder's path; the root stays "/". */
void HostTrimTrailingSlashes(std::string *path);

/* The folder a path names its last entry in: "." for a bare name, "/" for
 * an entry of the root. */
std::string HostFolderOf(const std::string &path);

#endif /* TOVRIK_HOST_SRC_BASE_BASE_H */
