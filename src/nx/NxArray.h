// Growable array of the descriptors (an actor's shape list).
#pragma once

#include <cstddef>
#include <vector>

template <typename T>
class NxArray {
public:
    void pushBack(const T& value) { items.push_back(value); }
    void clear() { items.clear(); }
    size_t size() const { return items.size(); }
    bool empty() const { return items.empty(); }
    const T& operator[](size_t index) const { return items[index]; }
    T& operator[](size_t index) { return items[index]; }

private:
    std::vector<T> items;
};
