// Reads back, in order, the bytes a MemoryWriteBuffer holds. It does not own them and checks no
// bound: mesh creation reads only what cooking wrote.
#pragma once

#include "nx/NxStream.h"

#include <cstring>

namespace vex::game {

class MemoryReadBuffer : public NxStream {
public:
    explicit MemoryReadBuffer(const NxU8* data) : cursor(data) {}

    NxU8 readByte() const override { return take<NxU8>(); }
    NxU16 readWord() const override { return take<NxU16>(); }
    NxU32 readDword() const override { return take<NxU32>(); }
    NxF32 readFloat() const override { return take<NxF32>(); }
    NxF64 readDouble() const override { return take<NxF64>(); }
    void readBuffer(void* buffer, NxU32 size) const override {
        std::memcpy(buffer, cursor, size);
        cursor += size;
    }

    // Stores do nothing: this stream is read only.
    NxStream& storeByte(NxU8) override { return *this; }
    NxStream& storeWord(NxU16) override { return *this; }
    NxStream& storeDword(NxU32) override { return *this; }
    NxStream& storeFloat(NxF32) override { return *this; }
    NxStream& storeDouble(NxF64) override { return *this; }
    NxStream& storeBuffer(const void*, NxU32) override { return *this; }

private:
    template <typename T>
    T take() const {
        T value;
        std::memcpy(&value, cursor, sizeof value);
        cursor += sizeof value;
        return value;
    }

    mutable const NxU8* cursor;
};

} // namespace vex::game
