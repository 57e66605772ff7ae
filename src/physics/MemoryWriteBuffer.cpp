#include "physics/MemoryWriteBuffer.h"

#include <cstring>

namespace vex::game {

namespace {
constexpr NxU32 kGrowthMargin = 4096;
}

MemoryWriteBuffer::~MemoryWriteBuffer() { delete[] data; }

NxStream& MemoryWriteBuffer::storeBuffer(const void* buffer, NxU32 size) {
    if (currentSize + size > maxSize) {
        maxSize = currentSize + size + kGrowthMargin;
        auto* grown = new NxU8[maxSize];
        if (data != nullptr) std::memcpy(grown, data, currentSize);
        delete[] data;
        data = grown;
    }
    if (size > 0) std::memcpy(data + currentSize, buffer, size);
    currentSize += size;
    return *this;
}

} // namespace vex::game
