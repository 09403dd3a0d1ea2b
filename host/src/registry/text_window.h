/* Text read line by line, all of it in memory or through a window on a
 * file that moves on as lines are read, so that a large file is never held
 * whole. A line ends at LF, CR LF or CR; the registry editor reads a line
 * only up to a NUL byte in it, and so does this. */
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
    /* Told of each line at which the registry editor's import of the text
     * ends, or past whose NUL byte it drops text (what the line holds in
     * `what`), with where the line starts and where the next one does. The
     * editor's own file would lose what follows; the program reads on. */
    void (*enderSeen)(const char *what, uint64_t begin, uint64_t next, void *context) = nullptr;
    void *enderContext = nullptr;
    /* The first such line: its number from where the reading began, 0
     * while there is none. */
    size_t firstEnderLine = 0;
    const char *firstEnderWhat = nullptr;
    /* The text came from a UTF-16 file: its hex(1), hex(2) and hex(7)
     * values hold UTF-16 units. */
    bool wide = false;
};

/* Text in memory. */
TextCursor TextInMemory(const char *text, size_t length, size_t pos);
/* A window of `chunk` bytes on the file open on `fd`, from `offset`; the
 * window's bytes live in `buffer`. */
TextCursor TextInFile(int fd, uint64_t offset, std::string *buffer, size_t chunk, bool unitsOfFile = false);

/* Moves the window on past what was read and reads more; a line longer
 * than the window makes it grow. False at the end of the file. */
bool ReadMore(TextCursor *cursor);

/* The next line without its line break: LF, CR LF or CR. A line that
 * holds a NUL byte ends at it, and is told as an ender. */
bool NextLine(TextCursor *cursor, const char **begin, const char **end);

/* Tells of the line that starts at `begin`, just read, as one at which the
 * editor's import ends. */
void NoteImportEnder(TextCursor *cursor, uint64_t begin, const char *what);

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
