/* Handles as the platform gives them out: small numbers that stand for a
 * record of the layer's, never given out twice in the life of the process,
 * so that a closed handle stays invalid. Windows, open keys and find-file
 * listings each keep one table. */
#ifndef TOVRIK_HOST_SRC_BASE_HANDLE_TABLE_H
#define TOVRIK_HOST_SRC_BASE_HANDLE_TABLE_H

#include <stdint.h>

#include <map>
#include <memory>
#include <utility>

template <typename Record>
class HostHandleTable {
public:
    /* Handles count up from `first` in steps of four, as the platform's are
     * multiples of four; each table starts at its own base so that a handle
     * of one kind is never taken for one of another. */
    explicit HostHandleTable(uintptr_t first) : next_(first) {}

    /* The new handle's value; the record stays where it is until removed. */
    uintptr_t Add(std::unique_ptr<Record> record)
    {
        uintptr_t handle = next_;
        next_ += 4;
        records_.emplace(handle, std::move(record));
        return handle;
    }

    Record *Find(uintptr_t handle) const
    {
        auto found = records_.find(handle);
        return found == records_.end() ? nullptr : found->second.get();
    }

    bool Remove(uintptr_t handle) { return records_.erase(handle) != 0; }

    /* Drops every record; the values given out stay used. */
    void Clear() { records_.clear(); }

    size_t Count() const { return records_.size(); }

private:
    std::map<uintptr_t, std::unique_ptr<Record>> records_;
    uintptr_t next_;
};

#endif /* TOVRIK_HOST_SRC_BASE_HANDLE_TABLE_H */
