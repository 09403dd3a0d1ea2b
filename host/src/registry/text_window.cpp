/* The text window: lines of text in memory, or of a file read through a
 * window that moves on and grows only for a line longer than itself. */
#include "registry/text_window.h"

#include <errno.h>
#include <string.h>
#include <unistd.h>

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "registry/file_encoding.h"

TextCursor TextInMemory(const char *text, size_t length, size_t pos)
{
    TextCursor cursor = { text, length, pos, 0 };
    return cursor;
}

TextCursor TextInFile(int fd, uint64_t offset, std::string *buffer, size_t chunk, bool unitsOfFile)
{
    TextCursor cursor = { buffer->data(), 0, 0, 0 };
    cursor.unitsOfFile = unitsOfFile;
    cursor.fd = fd;
    cursor.base = offset;
    cursor.atEnd = false;
    cursor.buffer = buffer;
    cursor.chunk = chunk;
    return cursor;
}

namespace {

/* Reads up to `room` UTF-16 units of the file from unit `first` on, as
 * characters; how many, as pread tells bytes. An odd last byte is not read. */
ssize_t ReadUnits(int fd, char *narrow, size_t room, uint64_t first)
{
    static thread_local std::string bytes;
    bytes.resize(2 * room);
    ssize_t got = pread(fd, &bytes[0], bytes.size(), (off_t)(2 + 2 * first));
    if (got <= 0)
        return got;
    NarrowUnits((const unsigned char *)bytes.data(), (size_t)got / 2, narrow);
    return got / 2;
}

} // namespace

bool ReadMore(TextCursor *cursor)
{
    if (cursor->atEnd)
        return false;
    std::string &buffer = *cursor->buffer;
    size_t kept = cursor->length - cursor->pos;
    memmove(&buffer[0], cursor->text + cursor->pos, kept);
    cursor->base += cursor->pos;
    cursor->pos = 0;
    cursor->length = kept;
    /* Twice what is kept leaves room to read as much again. */
    size_t room = std::max(cursor->chunk, 2 * kept);
    if (buffer.size() < room)
        buffer.resize(room);
    cursor->text = buffer.data();
    for (;;) {
        ssize_t got = cursor->unitsOfFile ? ReadUnits(cursor->fd, &buffer[kept], buffer.size() - kept, cursor->base + kept)
                                          : pread(cursor->fd, &buffer[kept], buffer.size() - kept,
                                                  (off_t)(cursor->base + kept));
        if (got < 0 && errno == EINTR)
            continue;
        cursor->error = got < 0 ? errno : 0;
        cursor->atEnd = got <= 0;
        if (got > 0)
            cursor->length += (size_t)got;
        return got > 0;
    }
}

namespace {

/* The first CR, LF or NUL in [from, end), or NULL: one pass for all, as a
 * line may end at either break and its text at a NUL. */
const char *FindLineBreak(const char *from, const char *end)
{
#if defined(__SSE2__)
    const __m128i lineFeed = _mm_set1_epi8('\n'), carriageReturn = _mm_set1_epi8('\r');
    const __m128i nul = _mm_setzero_si128();
    for (; end - from >= 16; from += 16) {
        __m128i bytes = _mm_loadu_si128((const __m128i *)from);
        int found = _mm_movemask_epi8(_mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi8(bytes, lineFeed), _mm_cmpeq_epi8(bytes, carriageReturn)),
            _mm_cmpeq_epi8(bytes, nul)));
        if (found)
            return from + __builtin_ctz((unsigned)found);
    }
#endif
    for (; from < end; ++from) {
        if (*from == '\n' || *from == '\r' || *from == '\0')
            return from;
    }
    return NULL;
}

const char kNulByteEnder[] = "a NUL byte, after which the registry editor drops the rest of the 4 KiB it read";

} // namespace

void NoteImportEnder(TextCursor *cursor, uint64_t begin, const char *what)
{
    if (!cursor->firstEnderLine) {
        cursor->firstEnderLine = cursor->lineNumber;
        cursor->firstEnderWhat = what;
    }
    if (cursor->enderSeen)
        cursor->enderSeen(what, begin, cursor->base + cursor->pos, cursor->enderContext);
}

bool NextLine(TextCursor *cursor, const char **begin, const char **end)
{
    size_t searched = 0;
    size_t nulAt = SIZE_MAX; /* from the line's start */
    const char *stop;
    for (;;) {
        const char *from = cursor->text + cursor->pos + searched;
        const size_t left = cursor->length - cursor->pos - searched;
        stop = FindLineBreak(from, from + left);
        if (stop && *stop == '\0') {
            if (nulAt == SIZE_MAX)
                nulAt = (size_t)(stop - cursor->text) - cursor->pos;
            searched = (size_t)(stop - cursor->text) - cursor->pos + 1;
            continue;
        }
        /* A CR that ends the window may be the first half of a CR LF. */
        const bool crAtWindowEnd = stop && *stop == '\r' && stop + 1 == cursor->text + cursor->length;
        if (stop && !(crAtWindowEnd && !cursor->atEnd))
            break;
        searched = stop ? (size_t)(stop - cursor->text) - cursor->pos : cursor->length - cursor->pos;
        if (!ReadMore(cursor)) {
            stop = crAtWindowEnd ? cursor->text + cursor->pos + searched : nullptr;
            break;
        }
    }
    if (cursor->pos >= cursor->length)
        return false;
    const uint64_t lineStart = cursor->base + cursor->pos;
    const char *start = cursor->text + cursor->pos;
    const char *windowEnd = cursor->text + cursor->length;
    size_t lineEnd = 0;
    if (!stop)
        stop = windowEnd;
    else
        lineEnd = *stop == '\r' && stop + 1 < windowEnd && stop[1] == '\n' ? 2 : 1;
    cursor->pos = (size_t)(stop - cursor->text) + lineEnd;
    ++cursor->lineNumber;
    *begin = start;
    *end = nulAt == SIZE_MAX ? stop : start + nulAt;
    if (nulAt != SIZE_MAX)
        NoteImportEnder(cursor, lineStart, kNulByteEnder);
    return true;
}
