// Every step of one file's work says so when memory runs out, instead of ending the program.
#include <gtest/gtest.h>

#include <functional>

#include "JpegDecode.h"
#include "JpegEncode.h"
#include "LittleMemory.h"
#include "PictureTestSupport.h"
#include "TestJpeg.h"

namespace {

using namespace TestJpeg;

TEST(MemoryShortage, EveryStepSaysSo)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer reserves more address space than any limit leaves";
#endif
    // 100 million pixels: the library's buffers for a progressive file, and the picture itself
    // for a baseline one, need far more than the 100 MB the child may take. Noise of 3000 by
    // 3000 pixels encodes to far more than 4 MB.
    TFixture progressive = Color(64, 48);
    progressive.progressive = true;
    const std::vector<std::uint8_t> hugeProgressive = WithClaimedSize(MakeJpeg(progressive), 10000, 10000);
    const std::vector<std::uint8_t> hugeBaseline = WithClaimedSize(MakeJpeg(Color(64, 48)), 10000, 10000);
    const TBitmap noise = PictureTest::Noise(3000, 3000, 99);
    const struct {
        const char* name;
        std::function<void()> step;
        std::size_t allowance;  // bytes of address space the child may take beyond ours
    } cases[] = {
        {"decoding: the library's buffers", [&] { DecodeSourcePicture(hugeProgressive, "a.jpg", false); }, 100u << 20},
        {"decoding: the picture", [&] { DecodeSourcePicture(hugeBaseline, "a.jpg", false); }, 100u << 20},
        {"encoding: the encoded data", [&] { EncodeCropPicture(noise); }, 4u << 20},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FailureWithLittleMemory(c.step, c.allowance), "メモリが足りません") << c.name;
}

}  // namespace
