/* Planning a save as edits of the file's text: where the program's key and
 * default value stand, read by the same rules as every read, and what to
 * change or add there. */
#include "registry/registry_edit.h"

#include <algorithm>

#include "base/base.h"
#include "registry/export_layout.h"
#include "registry/import_rules.h"
#include "registry/text_window.h"

namespace {

/* Closes a hex list left open where no key holds it. */
const char kOrphanListEnd[] = "00";

struct KeyLine {
    std::string path;
    bool remove = false;
    size_t begin = 0; /* where the line starts */
    size_t next = 0;  /* where the line after it starts */
};

/* A default value line of the key line `key`. */
struct DefaultLine {
    size_t key = 0;
    bool remove = false;
    RegistryValue value;
    size_t begin = 0;
    size_t next = 0;
};

struct Scan {
    /* Where the import ends: the end of the text, or the line that ends it. */
    size_t end = 0;
    std::vector<KeyLine> keys;
    std::vector<size_t> removals; /* the key lines that delete a key: few */
    std::vector<DefaultLine> defaults;
};

void SeeValue(const RegistryValue &value, bool remove, uint64_t begin, uint64_t next, void *context)
{
    Scan *scan = (Scan *)context;
    if (!value.name.empty() || scan->keys.empty())
        return;
    DefaultLine line;
    line.key = scan->keys.size() - 1;
    line.remove = remove;
    line.value = value;
    line.begin = (size_t)begin;
    line.next = (size_t)next;
    scan->defaults.push_back(line);
}

Scan ScanText(const std::string &text, bool wide)
{
    Scan scan;
    TextCursor cursor = TextInMemory(text.data(), text.size(), 0);
    cursor.wide = wide;
    ReadRegistryLines(
        &cursor, true,
        [&](const char *path, size_t length, uint64_t line, bool remove) -> RegistryKey * {
            KeyLine key;
            key.path.assign(path, length);
            key.remove = remove;
            key.begin = (size_t)line;
            key.next = cursor.pos;
            if (remove)
                scan.removals.push_back(scan.keys.size());
            scan.keys.push_back(key);
            return NULL;
        },
        SeeValue, &scan);
    scan.end = text.size();
    return scan;
}

bool SamePath(const std::string &a, const std::string &b)
{
    return CompareKeyPaths(a.data(), a.size(), b.data(), b.size()) == 0;
}

/* The first key line that counts for `path`: the one after the last line
 * that deletes it or a key above it. */
size_t FirstCounting(const Scan &scan, const std::string &path)
{
    size_t first = 0;
    for (size_t i : scan.removals) {
        if (IsKeyAtOrBelow(path, scan.keys[i].path))
            first = i + 1;
    }
    return first;
}

/* Whether the import leaves the key at `path`: a key line of it, or of a
 * key below it, that no later deletion drops. */
bool KeyExists(const Scan &scan, const std::string &path)
{
    for (size_t i = FirstCounting(scan, path); i < scan.keys.size(); ++i) {
        if (!scan.keys[i].remove && IsKeyAtOrBelow(scan.keys[i].path, path) &&
            FirstCounting(scan, scan.keys[i].path) <= i)
            return true;
    }
    return false;
}

/* The last key line of `path` itself that counts, or npos. */
size_t LastKeyLine(const Scan &scan, const std::string &path)
{
    size_t last = std::string::npos;
    for (size_t i = FirstCounting(scan, path); i < scan.keys.size(); ++i) {
        if (!scan.keys[i].remove && SamePath(scan.keys[i].path, path))
            last = i;
    }
    return last;
}

/* The default value line that the import ends with for `path`, or NULL. */
const DefaultLine *LastDefault(const Scan &scan, const std::string &path)
{
    const size_t first = FirstCounting(scan, path);
    const DefaultLine *last = NULL;
    for (const DefaultLine &line : scan.defaults) {
        const KeyLine &key = scan.keys[line.key];
        if (line.key >= first && !key.remove && SamePath(key.path, path))
            last = &line;
    }
    return last;
}

/* `path` spelt as the import leaves it: a level that exists keeps the
 * spelling of the first key line that names it, as the registry keeps the
 * first spelling of a name. */
std::string SpeltAsStored(const Scan &scan, const std::string &path)
{
    std::string spelt = path;
    for (size_t start = 0; start < path.size();) {
        size_t end = path.find('\\', start);
        if (end == std::string::npos)
            end = path.size();
        const std::string level = path.substr(0, end);
        for (size_t i = FirstCounting(scan, level); i < scan.keys.size(); ++i) {
            if (!scan.keys[i].remove && IsKeyAtOrBelow(scan.keys[i].path, level)) {
                spelt.replace(start, end - start, scan.keys[i].path, start, end - start);
                break;
            }
        }
        start = end + 1;
    }
    return spelt;
}

/* Whether a line put after the end of the text would be read as part of
 * a value above it: a hex list continued past the last line, maybe over
 * blank and comment lines. Only the lines from the last key line on can
 * hold one. */
bool EndIsOpen(const std::string &text, bool wide, const Scan &scan, const std::string &lineEnd)
{
    if (text.empty() || scan.end != text.size())
        return false;
    const size_t from = scan.keys.empty() ? 0 : scan.keys.back().begin;
    std::string probe = text.substr(from) + lineEnd;
    AppendKeyLine(&probe, "", 0, lineEnd.c_str());
    const size_t probeAt = text.size() - from + lineEnd.size();
    bool seen = false;
    TextCursor cursor = TextInMemory(probe.data(), probe.size(), 0);
    cursor.wide = wide;
    ReadRegistryLines(&cursor, from == 0, [&](const char *, size_t, uint64_t line, bool) -> RegistryKey * {
        seen = seen || line == probeAt;
        return NULL;
    });
    return !seen;
}

/* Whether text the save writes holds a key line: a line of its own that
 * starts with '[', which no value line it writes can (a line break in a
 * value is escaped or written as hex). */
bool HoldsKeyLine(const std::string &text)
{
    return text.compare(0, 1, "[") == 0 || text.find("\n[") != std::string::npos ||
           text.find("\r[") != std::string::npos;
}

/* Where a new key line for `path` goes: before the first key line after the
 * last deletion that would drop it whose key the export lists after it;
 * else where the import ends, or, where a value open at the end would
 * take in what follows, before the last key line. */
size_t NewKeyPlace(const Scan &scan, const std::string &path, bool endIsOpen)
{
    const size_t first = FirstCounting(scan, path);
    for (size_t i = first; i < scan.keys.size(); ++i) {
        const std::string &other = scan.keys[i].path;
        if (CompareKeyPaths(other.data(), other.size(), path.data(), path.size()) > 0)
            return scan.keys[i].begin;
    }
    if (endIsOpen && first < scan.keys.size() && !scan.keys.back().remove)
        return scan.keys.back().begin;
    return scan.end;
}

/* The line end at `at` in `text`: that of the line that ends there or
 * before it, else of the first line; LF for a new file. */
std::string LineEndAt(const std::string &text, size_t at)
{
    size_t end = at > 0 ? text.find_last_of("\r\n", at - 1) : std::string::npos;
    if (end == std::string::npos)
        end = text.find_first_of("\r\n");
    if (end == std::string::npos)
        return "\n";
    if (text[end] == '\n')
        return end > 0 && text[end - 1] == '\r' ? "\r\n" : "\n";
    return end + 1 < text.size() && text[end + 1] == '\n' ? "\r\n" : "\r";
}

/* Where the content of the line (or lines) ending before `next` ends. */
size_t ContentEnd(const std::string &text, size_t next)
{
    if (next > 0 && text[next - 1] == '\n')
        --next;
    if (next > 0 && text[next - 1] == '\r')
        --next;
    return next;
}

/* Whether the text before `at`, the start of a line or the end of the
 * text, ends in an empty line, or is none. */
bool FollowsBlankLine(const std::string &text, size_t at)
{
    size_t end = at;
    if (end > 0 && text[end - 1] == '\n')
        --end;
    if (end > 0 && text[end - 1] == '\r')
        --end;
    if (end == at)
        return at == 0; /* a last line without its line end */
    return end == 0 || text[end - 1] == '\n' || text[end - 1] == '\r';
}

std::string KeyLineText(const std::string &path, const std::string &lineEnd)
{
    std::string line;
    AppendKeyLine(&line, path.data(), path.size(), lineEnd.c_str());
    return line;
}

RegistryValue DefaultOf(const std::string &data)
{
    RegistryValue value;
    value.type = REG_SZ;
    value.data = data;
    return value;
}

void Insert(std::vector<RegistryTextEdit> *edits, size_t at, const std::string &text)
{
    RegistryTextEdit edit;
    edit.at = at;
    edit.text = text;
    edits->push_back(edit);
}

} // namespace

bool IsKeyAtOrBelow(const std::string &path, const std::string &key)
{
    return key.empty() ||
           (path.size() >= key.size() && CompareKeyPaths(path.data(), key.size(), key.data(), key.size()) == 0 &&
            (path.size() == key.size() || path[key.size()] == '\\'));
}

std::vector<RegistryTextEdit> PlanRegistryEdits(const std::string &decoded, bool wide, const RegistryChange &change)
{
    const std::string &text = decoded;
    std::vector<RegistryTextEdit> edits;
    const Scan scan = ScanText(text, wide);
    const bool endIsOpen = EndIsOpen(text, wide, scan, LineEndAt(text, text.size()));
    auto valueLine = [&](const std::string &lineEnd) {
        std::string line;
        AppendValueLine(&line, DefaultOf(change.data), lineEnd.c_str(), wide);
        return line;
    };

    /* Every level that the import would not leave gets its own key line,
     * as the export lists them; the key's own takes the value. */
    bool keyMade = false;
    for (size_t end = 0; end != std::string::npos && !change.path.empty();) {
        end = change.path.find('\\', end + 1);
        const std::string level = change.path.substr(0, end);
        const bool own = end == std::string::npos;
        /* A value needs a key line of its own key above it: a key that
         * exists only through the keys below it has none. */
        const bool valueNeedsLine = own && change.setsDefault && !LastDefault(scan, level) &&
                                    LastKeyLine(scan, level) == std::string::npos;
        if (KeyExists(scan, level) && !valueNeedsLine)
            continue;
        const size_t at = NewKeyPlace(scan, level, endIsOpen);
        const std::string lineEnd = LineEndAt(text, at);
        /* Keys stand apart by a blank line, as the export has them; one
         * made just before at the same place ends in one already. */
        const bool apart = FollowsBlankLine(text, at) || (!edits.empty() && edits.back().at == at);
        Insert(&edits, at,
               (apart ? "" : lineEnd) + KeyLineText(SpeltAsStored(scan, level), lineEnd) +
                   (own && change.setsDefault ? valueLine(lineEnd) : std::string()) + lineEnd);
        keyMade = own;
    }

    const DefaultLine *line = change.setsDefault && !keyMade ? LastDefault(scan, change.path) : NULL;
    const bool sameValue = line && !line->remove && line->value.type == REG_SZ && line->value.data == change.data;
    if (change.setsDefault && !keyMade && !sameValue) {
        if (line) {
            const std::string lineEnd = LineEndAt(text, line->next);
            const std::string value = valueLine(lineEnd);
            RegistryTextEdit replace;
            replace.at = line->begin;
            replace.length = ContentEnd(text, line->next) - line->begin;
            replace.text = value.substr(0, value.size() - lineEnd.size());
            edits.push_back(replace);
        } else {
            size_t key = LastKeyLine(scan, change.path);
            size_t at = key == std::string::npos ? scan.end : scan.keys[key].next;
            Insert(&edits, at, valueLine(LineEndAt(text, at)));
        }
    }
    if (edits.empty())
        return edits;
    /* A new file starts with the header; a last line without its line end
     * gets one before anything is added after it. */
    RegistryTextEdit first;
    first.at = scan.end;
    const std::string lineEnd = LineEndAt(text, scan.end);
    if (text.empty())
        first.text = kExportHeader + lineEnd + lineEnd;
    else if (scan.end == text.size() && text.back() != '\n' && text.back() != '\r')
        first.text = lineEnd;
    /* A value open at the end that no key holds (nothing could go before
     * it) takes in one line of bytes, so that what follows stands alone. */
    const bool keyAtEnd = std::any_of(edits.begin(), edits.end(), [&](const RegistryTextEdit &edit) {
        return edit.at == scan.end && edit.length == 0 && HoldsKeyLine(edit.text);
    });
    if (endIsOpen && keyAtEnd)
        first.text += kOrphanListEnd + lineEnd;
    if (!first.text.empty())
        edits.insert(edits.begin(), first);
    /* In the order of the text; edits at one place keep the order made. */
    std::stable_sort(edits.begin(), edits.end(),
                     [](const RegistryTextEdit &a, const RegistryTextEdit &b) { return a.at < b.at; });
    return edits;
}
