// Memory interface handed to cooking and the controller manager; the layer's default uses the C heap.
#pragma once

#include <cstddef>

class NxUserAllocator {
public:
    virtual ~NxUserAllocator() = default;
    virtual void* malloc(size_t size) = 0;
    virtual void* realloc(void* memory, size_t size) = 0;
    virtual void free(void* memory) = 0;
};
