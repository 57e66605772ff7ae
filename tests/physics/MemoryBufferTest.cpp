// The cooking streams: the write buffer's growth rule and byte order, the read buffer's order.
#include "physics/MemoryReadBuffer.h"
#include "physics/MemoryWriteBuffer.h"

#include <gtest/gtest.h>

#include <vector>

namespace vex::game {
namespace {

TEST(MemoryWriteBuffer, GrowsBySizePlusNeedPlus4096AndOnlyWhenFull) {
    MemoryWriteBuffer buffer;
    EXPECT_EQ(buffer.currentSize, 0u);
    EXPECT_EQ(buffer.maxSize, 0u);
    EXPECT_EQ(buffer.data, nullptr);

    buffer.storeByte(7);
    EXPECT_EQ(buffer.currentSize, 1u);
    EXPECT_EQ(buffer.maxSize, 4097u);
    const NxU8* firstBlock = buffer.data;

    std::vector<NxU8> more(4096, 0xAB);
    buffer.storeBuffer(more.data(), 4096);
    EXPECT_EQ(buffer.currentSize, 4097u);
    EXPECT_EQ(buffer.maxSize, 4097u);
    EXPECT_EQ(buffer.data, firstBlock); // no reallocation

    buffer.storeByte(9);
    EXPECT_EQ(buffer.currentSize, 4098u);
    EXPECT_EQ(buffer.maxSize, 8194u);
    EXPECT_EQ(buffer.data[0], 7); // the bytes held were copied
    EXPECT_EQ(buffer.data[4096], 0xAB);
    EXPECT_EQ(buffer.data[4097], 9);
}

TEST(MemoryWriteBuffer, StoresAppendTheMachinesLittleEndianBytes) {
    MemoryWriteBuffer buffer;
    buffer.storeFloat(1.0f).storeWord(0x0102).storeDword(0x03040506).storeDouble(1.0);
    const std::vector<NxU8> expected = {0x00, 0x00, 0x80, 0x3F, 0x02, 0x01, 0x06, 0x05, 0x04, 0x03,
                                        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF0, 0x3F};
    ASSERT_EQ(buffer.currentSize, expected.size());
    EXPECT_EQ(std::vector<NxU8>(buffer.data, buffer.data + buffer.currentSize), expected);
}

TEST(MemoryWriteBuffer, ReadsAnswerZero) {
    MemoryWriteBuffer buffer;
    buffer.storeDword(0xFFFFFFFF);
    EXPECT_EQ(buffer.readByte(), 0);
    EXPECT_EQ(buffer.readDword(), 0u);
    EXPECT_EQ(buffer.readDouble(), 0.0);
}

TEST(MemoryReadBuffer, ReadsInOrderLowByteFirst) {
    const NxU8 bytes[] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x00, 0x00, 0x80, 0x3F, 0xAA, 0xBB};
    MemoryReadBuffer reader(bytes);
    EXPECT_EQ(reader.readByte(), 0x01);
    EXPECT_EQ(reader.readWord(), 0x0302);
    EXPECT_EQ(reader.readDword(), 0x07060504u);
    EXPECT_EQ(reader.readFloat(), 1.0f);
    NxU8 block[2];
    reader.readBuffer(block, 2);
    EXPECT_EQ(block[0], 0xAA);
    EXPECT_EQ(block[1], 0xBB);
}

TEST(MemoryReadBuffer, StoresDoNothing) {
    NxU8 bytes[] = {0x11, 0x22};
    MemoryReadBuffer reader(bytes);
    reader.storeByte(0x99).storeWord(0x9999);
    EXPECT_EQ(bytes[0], 0x11);
    EXPECT_EQ(reader.readWord(), 0x2211);
}

} // namespace
} // namespace vex::game
