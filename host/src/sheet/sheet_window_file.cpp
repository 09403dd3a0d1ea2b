/* The window module's file, read with its own ELF headers before the loader
 * maps it: every table and segment the headers name must lie within the
 * file, and the file must carry the module's note of this build. */
#include "sheet/sheet_window_file.h"

#include <elf.h>
#include <errno.h>
#include <fcntl.h>
#include <link.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "sheet/sheet_window_module.h"

/* The linker's name for the program's own ELF header, mapped with it: what
 * "this machine" is, without a table of machines here. */
extern "C" const ElfW(Ehdr) __ehdr_start;

namespace {

/* A module has a few dozen program headers; more is no file of ours. */
const size_t kMostProgramHeaders = 256;
/* Notes are small; a longer one is not the mark and is not read. */
const uint64_t kMostNoteBytes = 4096;

class ModuleFile {
public:
    ModuleFile(const std::string &path, std::string *why) : path_(path), why_(why) {}
    ~ModuleFile()
    {
        if (fd_ >= 0)
            close(fd_);
    }

    bool Check();

private:
    bool Fail(const std::string &what)
    {
        *why_ = path_ + " " + what;
        return false;
    }
    bool CutShort(uint64_t needed)
    {
        return Fail("is cut short: it holds " + std::to_string(size_) + " bytes, and its headers call for " +
                    std::to_string(needed));
    }
    /* `count` items of `each` bytes at `offset`, all within the file. */
    bool Within(uint64_t offset, uint64_t count, uint64_t each)
    {
        if (each && count > (UINT64_MAX - offset) / each)
            return CutShort(UINT64_MAX);
        return offset + count * each <= size_ || CutShort(offset + count * each);
    }
    bool ReadAt(uint64_t offset, void *into, size_t size)
    {
        size_t done = 0;
        while (done < size) {
            ssize_t got = pread(fd_, (char *)into + done, size - done, (off_t)(offset + done));
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                return got < 0 ? Fail(std::string("cannot be read: ") + strerror(errno)) : CutShort(offset + size);
            done += (size_t)got;
        }
        return true;
    }
    bool SameMachine(const ElfW(Ehdr) &header);
    bool NotesHoldMark(const ElfW(Phdr) &notes, bool *found);

    std::string path_;
    std::string *why_;
    int fd_ = -1;
    uint64_t size_ = 0;
};

bool ModuleFile::SameMachine(const ElfW(Ehdr) &header)
{
    const ElfW(Ehdr) &own = __ehdr_start;
    if (memcmp(header.e_ident, ELFMAG, SELFMAG) != 0)
        return Fail("is not a shared object");
    if (header.e_ident[EI_CLASS] != own.e_ident[EI_CLASS] || header.e_ident[EI_DATA] != own.e_ident[EI_DATA] ||
        header.e_machine != own.e_machine || header.e_ident[EI_VERSION] != EV_CURRENT)
        return Fail("is built for another machine");
    if (header.e_type != ET_DYN)
        return Fail("is not a shared object");
    if (header.e_ehsize != sizeof(ElfW(Ehdr)) || header.e_phentsize != sizeof(ElfW(Phdr)) ||
        (header.e_shnum && header.e_shentsize != sizeof(ElfW(Shdr))))
        return Fail("has headers of a size no shared object has");
    return true;
}

bool ModuleFile::NotesHoldMark(const ElfW(Phdr) &notes, bool *found)
{
    if (notes.p_filesz > kMostNoteBytes)
        return true;
    std::vector<unsigned char> bytes(notes.p_filesz);
    if (!ReadAt(notes.p_offset, bytes.data(), bytes.size()))
        return false;
    const size_t nameSize = sizeof HOST_SHEET_WINDOW_NOTE_NAME;
    size_t at = 0;
    while (bytes.size() - at >= sizeof(ElfW(Nhdr))) {
        ElfW(Nhdr) note;
        memcpy(&note, bytes.data() + at, sizeof note);
        at += sizeof note;
        size_t name = ((size_t)note.n_namesz + 3) & ~(size_t)3, words = ((size_t)note.n_descsz + 3) & ~(size_t)3;
        if (note.n_namesz > bytes.size() || note.n_descsz > bytes.size() || name + words > bytes.size() - at)
            break;
        if (note.n_type == HOST_SHEET_WINDOW_NOTE_TYPE && note.n_namesz == nameSize &&
            memcmp(bytes.data() + at, HOST_SHEET_WINDOW_NOTE_NAME, nameSize) == 0) {
            HostSheetWindowMark mark;
            if (note.n_descsz != sizeof mark)
                return Fail("is the window module of another version of the program");
            memcpy(&mark, bytes.data() + at + name, sizeof mark);
            if (mark.version != HOST_SHEET_WINDOW_MARK_VERSION)
                return Fail("is the window module of another version of the program");
            *found = true;
            return true;
        }
        at += name + words;
    }
    return true;
}

bool ModuleFile::Check()
{
    fd_ = open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info;
    if (fd_ < 0 || fstat(fd_, &info) != 0)
        return Fail(std::string("cannot be read: ") + strerror(errno));
    if (!S_ISREG(info.st_mode))
        return Fail("is not a file");
    size_ = (uint64_t)info.st_size;
    ElfW(Ehdr) header;
    if (!ReadAt(0, &header, sizeof header) || !SameMachine(header))
        return false;
    if (!Within(header.e_shoff, header.e_shnum, header.e_shentsize) ||
        !Within(header.e_phoff, header.e_phnum, header.e_phentsize))
        return false;
    if (header.e_phnum == 0 || header.e_phnum > kMostProgramHeaders)
        return Fail("is not a shared object");
    std::vector<ElfW(Phdr)> segments(header.e_phnum);
    if (!ReadAt(header.e_phoff, segments.data(), segments.size() * sizeof segments[0]))
        return false;
    bool marked = false;
    for (const ElfW(Phdr) &segment : segments) {
        if ((segment.p_type == PT_LOAD || segment.p_type == PT_DYNAMIC || segment.p_type == PT_NOTE) &&
            !Within(segment.p_offset, 1, segment.p_filesz))
            return false;
        if (segment.p_type == PT_NOTE && !marked && !NotesHoldMark(segment, &marked))
            return false;
    }
    return marked || Fail("is not the window module of this program");
}

} // namespace

bool HostIsWholeSheetWindowFile(const std::string &path, std::string *why)
{
    return ModuleFile(path, why).Check();
}
