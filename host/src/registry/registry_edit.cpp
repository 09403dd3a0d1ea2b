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

/* Whether `path` is `key` or lies below it. */
bool IsAtOrBelow(const std::string &path, const std::string &key)
{
    return path.size() >= key.size() && CompareKeyPaths(path.data(), key.size(), key.data(), key.size()) == 0 &&
           (path.size() == key.size() || path[key.size()] == '\\');
}

/* The first key line that counts for `path`: the one after the last line
 * that deletes it or a key above it. */
size_t FirstCounting(const Scan &scan, const std::string &path)
{
    size_t first = 0;
    for (size_t i : scan.removals) {
        if (IsAtOrBelow(path, scan.keys[i].path))
            first = i + 1;
    }
    return first;
}

/* Whether the import leaves the key at `path`: a key line of it, or of a
 * key below it, that no later deletion drops. */
bool KeyExists(const Scan &scan, const std::string &path)
{
    for (size_t i = FirstCounting(scan, path); i < scan.keys.size(); ++i) {
        if (!scan.keys[i].remove && IsAtOrBelow(scan.keys[i].path, path) &&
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
            if (!scan.keys[i].remove && IsAtOrBelow(scan.keys[i].path, level)) {
                spelt.replace(start, end - start, scan.keys[i].path, start, end - start);
                break;
            }
        }
        start = end + 1;
    }
    return spelt;
}

/* Where a new key line for `path` goes: before the first key line after the
 * last deletion that would drop it whose key the export lists after it;
 * else where the import ends. */
size_t NewKeyPlace(const Scan &scan, const std::string &path)
{
    for (size_t i = FirstCounting(scan, path); i < scan.keys.size(); ++i) {
        const std::string &other = scan.keys[i].path;
        if (CompareKeyPaths(other.data(), other.size(), path.data(), path.size()) > 0)
            return scan.keys[i].begin;
    }
    return scan.end;
}

/* The line end the file uses: that of its first line; LF for a new file. */
std::string LineEndOf(const std::string &text)
{
    size_t at = text.find_first_of("\r\n");
    if (at == std::string::npos)
        return "\n";
    return text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n' ? "\r\n" : text.substr(at, 1);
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

std::vector<RegistryTextEdit> PlanRegistryEdits(const std::string &decoded, bool wide, const RegistryChange &change)
{
    const std::string &text = decoded;
    std::vector<RegistryTextEdit> edits;
    const Scan scan = ScanText(text, wide);
    const std::string lineEnd = LineEndOf(text);
    std::string valueLine;
    if (change.setsDefault)
        AppendValueLine(&valueLine, DefaultOf(change.data), lineEnd.c_str(), wide);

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
        const size_t at = NewKeyPlace(scan, level);
        /* Keys stand apart by a blank line, as the export has them; one
         * made just before at the same place ends in one already. */
        const bool apart = FollowsBlankLine(text, at) || (!edits.empty() && edits.back().at == at);
        Insert(&edits, at,
               (apart ? "" : lineEnd) + KeyLineText(SpeltAsStored(scan, level), lineEnd) +
                   (own ? valueLine : std::string()) + lineEnd);
        keyMade = own;
    }

    const DefaultLine *line = change.setsDefault && !keyMade ? LastDefault(scan, change.path) : NULL;
    const bool sameValue = line && !line->remove && line->value.type == REG_SZ && line->value.data == change.data;
    if (change.setsDefault && !keyMade && !sameValue) {
        if (line) {
            RegistryTextEdit replace;
            replace.at = line->begin;
            replace.length = ContentEnd(text, line->next) - line->begin;
            replace.text = valueLine.substr(0, valueLine.size() - lineEnd.size());
            edits.push_back(replace);
        } else {
            size_t key = LastKeyLine(scan, change.path);
            Insert(&edits, key == std::string::npos ? scan.end : scan.keys[key].next, valueLine);
        }
    }
    if (edits.empty())
        return edits;
    /* A new file starts with the header; a last line without its line end
     * gets one before anything is added after it. */
    RegistryTextEdit first;
    first.at = scan.end;
    if (text.empty())
        first.text = kExportHeader + lineEnd + lineEnd;
    else if (scan.end == text.size() && text.back() != '\n' && text.back() != '\r')
        first.text = lineEnd;
    if (!first.text.empty())
        edits.insert(edits.begin(), first);
    /* In the order of the text; edits at one place keep the order made. */
    std::stable_sort(edits.begin(), edits.end(),
                     [](const RegistryTextEdit &a, const RegistryTextEdit &b) { return a.at < b.at; });
    return edits;
}
