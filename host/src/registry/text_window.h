/* Text read line by line, all of it in memory or through a window on a
 * file that moves on as lines are read, so that a large file is never held
 * whole. The text ends at its first NUL, as the registry editor's does, and
 * a line at LF, CR LF or CR. */
#ifndef TOVRIK_HOST_SRC_REGISTRY_TEXT_WINDOW_H
#define TOVRIK_HOST_SRC_REGISTRY_TEXT_WINDOW_H

#include <stddef.h>
#include <stdint.h>

#include <string>

/* Where the reading is. */
struct TextCursor {
    const char *text; /* the window */
    size_t length;
    size_t pos;
    size_t lineNumber;
    /* The file behind the window, or -1 when the window is the whole text. */
    int fd = -1;
    uint64_t base = 0; /* where the window starts in the file */
    bool atEnd = true;
    int error = 0; /* errno of a read that failed */
    std::string *buffer = nullptr;
    size_t chunk = 0;
    /* The file is UTF-16 after its byte order mark: the window holds its
     * units as characters, character i being unit i (file_encoding.h). */
    bool unitsOfFile = false;
    /* Set to end the reading at the next key line. */
    bool stop = false;
    /* Set where the editor ends its import: nothing after it is read,
     * from the start of the line at `endedAt` on. */
    bool ended = false;
    uint64_t endedAt = 0;
    /* The text came from a UTF-16 file: its hex(1), hex(2) and hex(7)
     * values hold UTF-16 units. */
    bool wide = false;
};

/* How much of `length` bytes is text: all up to the first NUL. */
size_t TextLength(const char *text, size_t length);

/* Text in memory, all of it text (TextLength). */
TextCursor TextInMemory(const char *text, size_t length, size_t pos);
/* A window of `chunk` bytes on the file open on `fd`, from `offset`; the
 * window's bytes live in `buffer`. */
TextCursor TextInFile(int fd, uint64_t offset, std::string *buffer, size_t chunk, bool unitsOfFile = false);

/* Moves the window on past what was read and reads more; a line longer
 * than the window makes it grow. False at the end of the file. */
bool ReadMore(TextCursor *cursor);

/* The next line without its line break: LF, CR LF or CR. */
bool NextLine(TextCursor *cursor, const char **begin, const char **end);

inline bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

inline const char *SkipBlanks(const char *p, const char *end)
{
    while (p < end && IsBlank(*p))
        ++p;
    return p;
}

#endif /* TOVRIK_HOST_SRC_REGISTRY_TEXT_WINDOW_H */
