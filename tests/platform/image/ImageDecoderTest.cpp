/*
 * Checks the picture type, the codec and the background decoder. Small synthetic pictures are
 * encoded in memory, then decoded whole, cut short, damaged or under a pixel cap, and each refusal
 * must come with an error text. The decoder tests submit many jobs and let a scheduler deliver the
 * results: callbacks run only when the main thread calls dispatch(), so a test has to keep
 * dispatching until nothing is pending. Cancelling a job or destroying the decoder must silence
 * its callbacks, even for results already posted.
 */
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "TempDir.h"
#include "platform/core/Clock.h"
#include "platform/core/Scheduler.h"
#include "platform/image/ImageCodec.h"
#include "platform/image/ImageDecoder.h"

using plat::Image;
using plat::ImageCodec;
using plat::ImageDecoder;

namespace {

// Gives neighbouring pixels different values so that shifted or swapped data shows. Even columns
// are opaque and odd ones half transparent: pixel (1, 2) is 0x80070A33.
Image pattern(int w, int h) {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.setArgb(x, y, (x % 2 ? 0x80000000u : 0xFF000000u) | uint32_t(x * 7) << 16 | uint32_t(y * 5) << 8 | 0x33);
    return img;
}

std::vector<uint8_t> jpegOf(const Image& img) {
    std::vector<uint8_t> out;
    // The writer hands over its output in pieces, so each call appends. The lambda must capture
    // nothing to convert to a plain function pointer, which is why the vector travels through ctx.
    // JPEG has no alpha, so that channel is ignored.
    stbi_write_jpg_to_func([](void* ctx, void* data, int size) {
        auto* o = static_cast<std::vector<uint8_t>*>(ctx);
        o->insert(o->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
    }, &out, img.width, img.height, 4, img.pixels.data(), 95);
    return out;
}

// Runs frames until the decoder has nothing left or the time is up.
void runUntilIdle(plat::Scheduler& s, ImageDecoder& d) {
    // Uses real time, since the tests run the scheduler on a ManualClock that they never advance;
    // the limit keeps a lost job from hanging the run.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (d.pending() > 0 && std::chrono::steady_clock::now() < until) {
        s.waitForWork(50);
        // Finished work reaches its callbacks only here; waiting alone would never bring pending()
        // down to zero.
        s.dispatch();
    }
}

} // namespace

TEST(Image, OutsideAccessIsHarmless) {
    Image img(3, 2, 0xFF112233);
    // The points lie just past each edge, plus one so large that y * width would overflow an int
    // if an index were computed before the range check.
    for (auto [x, y] : std::vector<std::pair<int, int>>{{-1, 0}, {0, -1}, {3, 0}, {0, 2}, {1 << 30, 1 << 30}}) {
        img.setArgb(x, y, 0xFFFFFFFF);
        EXPECT_EQ(img.argb(x, y), 0u) << x << "," << y;
    }
    // An unchecked write to (3, 0) would land on index 3, which is pixel (0, 1), so the inside is
    // checked as well.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(img.argb(x, y), 0xFF112233u);
    Image negative(-5, 4);
    EXPECT_TRUE(negative.empty());
    EXPECT_TRUE(negative.pixels.empty());
}

TEST(ImageCodec, PngRoundTripKeepsEveryPixel) {
    Image img = pattern(13, 7);
    std::vector<uint8_t> png = ImageCodec::encodePng(img);
    ASSERT_FALSE(png.empty());
    std::string err;
    plat::ImagePtr back = ImageCodec::decode(png, &err);
    ASSERT_TRUE(back) << err;
    EXPECT_EQ(back->width, 13);
    EXPECT_EQ(back->height, 7);
    // Exact equality also covers the half-transparent columns, whose colours would lose precision
    // if they were premultiplied on the way.
    EXPECT_EQ(back->pixels, img.pixels);
}

TEST(ImageCodec, JpegDecodesOpaqueAndClose) {
    Image img(16, 16, 0xFF3366CC);
    std::string err;
    plat::ImagePtr back = ImageCodec::decode(jpegOf(img), &err);
    ASSERT_TRUE(back) << err;
    ASSERT_EQ(back->width, 16);
    uint32_t c = back->argb(8, 8);
    EXPECT_EQ(c >> 24, 0xFFu);
    // JPEG is lossy, hence the tolerance of 6. Red at 51 and blue at 204 are far enough apart to
    // show swapped channels.
    EXPECT_NEAR(int((c >> 16) & 255), 0x33, 6);
    EXPECT_NEAR(int(c & 255), 0xCC, 6);
}

TEST(ImageCodec, BadBytesAreErrors) {
    std::vector<uint8_t> png = ImageCodec::encodePng(pattern(40, 40));
    std::vector<uint8_t> truncated(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(png.size() / 2));
    std::vector<uint8_t> damaged = png;
    // The signature and header take the first 33 bytes and stay intact, so decoding gets past them
    // and meets the damage in the data behind.
    for (size_t i = 40; i < damaged.size() - 20; i += 3) damaged[i] ^= 0xA5;
    // A header that claims an enormous picture must be refused before allocating it.
    std::vector<uint8_t> huge = ImageCodec::encodePng(pattern(2, 2));
    // Bytes 16 to 19 of a PNG hold the width, most significant byte first; the height stays 2.
    huge[16] = 0x00, huge[17] = 0x10, huge[18] = 0x00, huge[19] = 0x00; // width 1048576
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    const std::vector<Case> cases = {
        {"empty", {}}, {"text", {'h', 'e', 'l', 'l', 'o'}}, {"truncated png", truncated}, {"damaged png", damaged}, {"huge", huge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string err;
        EXPECT_EQ(ImageCodec::decode(c.bytes, &err), nullptr);
        EXPECT_FALSE(err.empty());
    }
    std::string err;
    EXPECT_TRUE(ImageCodec::encodePng(Image()).empty());
    EXPECT_FALSE(ImageCodec::writePng(pattern(2, 2), "/nonexistent-folder/x.png", &err));
    EXPECT_FALSE(err.empty());
}

// A caller's lower pixel cap refuses a picture from its header alone; the cap itself is taken.
TEST(ImageCodec, ACallersPixelCapRefusesLargerPictures) {
    const std::vector<uint8_t> png = ImageCodec::encodePng(pattern(40, 30)); // 1200 pixels
    struct Case {
        // 1200 is exactly 40 * 30 and passes, 1199 is one too few. A cap above the codec's own
        // limit does no harm to a small picture.
        int64_t cap;
        bool decoded;
    } cases[] = {{1200, true}, {1199, false}, {1, false}, {ImageCodec::kMaxPixels * 2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cap);
        std::string err;
        auto img = ImageCodec::decode(png.data(), png.size(), &err, c.cap);
        EXPECT_EQ(img != nullptr, c.decoded);
        if (!c.decoded) {
            // The message names the size, which the decoder can know from the header without
            // decoding any pixels.
            EXPECT_NE(err.find("40 x 30"), std::string::npos) << err;
        }
    }
}

TEST(ImageCodec, WritePngWritesADecodableFile) {
    TempDir dir("png");
    ASSERT_FALSE(dir.path().empty());
    const auto path = std::filesystem::path(dir.path()) / "pattern.png";
    std::string err;
    ASSERT_TRUE(ImageCodec::writePng(pattern(5, 3), path.string(), &err)) << err;
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto back = ImageCodec::decode(bytes, &err);
    ASSERT_TRUE(back) << err;
    EXPECT_EQ(back->pixels, pattern(5, 3).pixels);
}

// Many decodes at once, good and bad mixed: each one ends in exactly one callback, on a later
// dispatch, and the background work is all accounted for.
// Every other job is only a check: it tells the same, without the picture.
TEST(ImageDecoder, EveryDecodeCompletesOnceOnTheMainThread) {
    plat::ManualClock clock;
    plat::Scheduler sched(clock);
    ImageDecoder decoder(sched, 3);
    std::vector<uint8_t> png = ImageCodec::encodePng(pattern(64, 48));
    std::vector<uint8_t> jpg = jpegOf(pattern(32, 32));
    std::vector<uint8_t> bad(png.begin(), png.begin() + 60);

    const int n = 60;
    std::vector<int> calls(n, 0);
    std::vector<bool> ok(n, false);
    std::thread::id mainThread = std::this_thread::get_id();
    // True while jobs are being submitted, so a callback run directly from decode() or check()
    // fails the test.
    bool insideDecode = true;
    for (int i = 0; i < n; ++i) {
        // The source repeats every three jobs and decode or check every two, so the 60 jobs cover
        // each of the six pairings ten times.
        const std::vector<uint8_t>& bytes = i % 3 == 0 ? png : i % 3 == 1 ? jpg : bad;
        const bool keep = i % 2 == 0;
        auto job = keep ? &ImageDecoder::decode : &ImageDecoder::check;
        (decoder.*job)(bytes, [&, i, keep](const ImageDecoder::Result& r) {
            EXPECT_FALSE(insideDecode);
            EXPECT_EQ(std::this_thread::get_id(), mainThread);
            EXPECT_EQ(r.label, "pic" + std::to_string(i));
            // A picture comes only from a successful decode: job 0 has one, job 1 is a good check
            // without one, and job 2 is a failed decode with an error instead.
            EXPECT_EQ(r.ok && keep, r.image != nullptr);
            EXPECT_EQ(r.ok, r.error.empty());
            ++calls[i];
            ok[i] = r.ok;
        }, "pic" + std::to_string(i));
    }
    insideDecode = false;
    // All jobs still count as pending here, however many have finished in the background, because
    // nothing has been dispatched yet.
    EXPECT_EQ(decoder.pending(), size_t(n));
    runUntilIdle(sched, decoder);
    EXPECT_EQ(sched.pendingWork(), 0);
    for (int i = 0; i < n; ++i) {
        // Counting the calls catches both a lost and a repeated callback; ok alone would show
        // neither for a bad picture.
        EXPECT_EQ(calls[i], 1) << i;
        EXPECT_EQ(ok[i], i % 3 != 2) << i;
    }
}

TEST(ImageDecoder, CancelledOrDestroyedDecodesNeverCallBack) {
    plat::ManualClock clock;
    plat::Scheduler sched(clock);
    std::vector<uint8_t> png = ImageCodec::encodePng(pattern(256, 256));
    // Lives outside the block, so a callback that came after the decoder's end would still have a
    // valid counter to raise.
    int calls = 0;
    {
        ImageDecoder decoder(sched, 2);
        ImageDecoder::Id first = decoder.decode(png, [&](const ImageDecoder::Result&) { ++calls; });
        decoder.cancel(first);
        for (int i = 0; i < 30; ++i) decoder.decode(png, [&](const ImageDecoder::Result&) { ++calls; });
        sched.waitForWork(20); // some finish and are posted, others are still queued
    }
    EXPECT_TRUE(sched.waitForWork(5000));
    EXPECT_EQ(sched.pendingWork(), 0);
    // Results posted before the decoder was destroyed are run now, and they must not reach the
    // callbacks of the 31 jobs.
    sched.dispatch();
    EXPECT_EQ(calls, 0);
}
