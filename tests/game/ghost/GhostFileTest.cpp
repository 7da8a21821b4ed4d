// The packed ghost run file: what goes in comes out, and a damaged or missing file leaves
// the game without ghosts instead of with wrong ones.
#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <functional>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "PeakMemory.h"
#include "TempDir.h"
#include "dataDef/LevelData.h"
#include "dataDef/LevelRecords.h"
#include "util/misc/Debug.h"

namespace {

// Rows chosen for their edges: a length of 25 that is no multiple of three, steps between INT_MIN
// and INT_MAX that do not fit in 32 signed bits, a row with no values, and two ids that differ
// only in case. Later tests rely on the four rows and their lengths.
std::vector<LevelRecords::Row> sampleRows() {
    std::vector<int> zeroTail = {300, 23, 0, 301, 24, -1, 303, 24, 1};
    zeroTail.resize(25, 0);
    return {
        {"A01", zeroTail},
        {"B05", {INT_MAX, INT_MIN, 0, INT_MIN, INT_MAX, -1, 1, -28149, 28149}},
        {"C02", {}},
        {"a01", {-1032, 7, 3071}},
    };
}

// The checksum the file's header holds: FNV-1a over everything after the header.
void resealChecksum(std::string* bytes) {
    // The header is 13 bytes: four of magic, the version at 4, the payload size at 5 to 8 and this
    // checksum at 9 to 12, both numbers with the low byte first. The bytes must already hold a
    // whole header.
    uint32_t h = 2166136261u;
    for (size_t i = 13; i < bytes->size(); ++i) {
        h ^= static_cast<uint8_t>((*bytes)[i]);
        h *= 16777619u;
    }
    for (int i = 0; i < 4; ++i) (*bytes)[9 + i] = static_cast<char>((h >> (8 * i)) & 0xFF);
}

// Makes the header agree with a payload that was changed or built by hand. A payload of 3 bytes
// gives 03 00 00 00 at offset 5.
void resealSize(std::string* bytes) {
    const uint32_t n = static_cast<uint32_t>(bytes->size() - 13);
    for (int i = 0; i < 4; ++i) (*bytes)[5 + i] = static_cast<char>((n >> (8 * i)) & 0xFF);
    resealChecksum(bytes);
}

TEST(GhostFile, RowsComeBackAsTheyWent) {
    const std::vector<LevelRecords::Row> rows = sampleRows();
    const std::string bytes = LevelRecords::pack(rows);
    std::vector<LevelRecords::Row> back;
    std::string error;
    ASSERT_TRUE(LevelRecords::unpack(bytes, &back, &error)) << error;
    EXPECT_EQ(back, rows);
    // Small steps between samples take one byte each.
    std::vector<int> run;
    // 1000 samples whose x grows by 15 each time. The 40 spare bytes leave room for the header,
    // the id, the count and the few larger steps, such as the turn from 357 back to 0.
    for (int t = 0; t < 3000; t += 3) run.insert(run.end(), {300 + t * 5, 23 + t % 40, t % 360});
    EXPECT_LT(LevelRecords::pack({{"A01", run}}).size(), run.size() + 40);
}

TEST(GhostFile, DamagedFilesAreRefusedWhole) {
    const std::string good = LevelRecords::pack(sampleRows());
    struct Case {
        const char* name;
        std::string bytes;
    };
    std::vector<Case> cases = {
        {"empty", ""},
        {"another file", "<?xml version=\"1.0\"?><level_config/>"},
        {"header only", good.substr(0, 13)},
        {"one byte short", good.substr(0, good.size() - 1)},
        {"one byte more", good + '\0'},
    };
    std::string flipped = good;
    // The middle lies in the payload, and the checksum is left as it was, so the two no longer
    // agree.
    flipped[good.size() / 2] ^= 0x20;
    cases.push_back({"a changed byte", flipped});
    std::string version = good;
    // The version byte is outside the checksummed part, so the checksum still matches and only the
    // version can give the file away.
    version[4] = 2;
    cases.push_back({"another version", version});
    // Damage that the checksum does not see: the file was written that way.
    auto sealed = [](std::string payload) {
        // The eight zero bytes hold the places of size and checksum until resealSize() fills them
        // in.
        std::string b = std::string("TVGR") + '\1' + std::string(8, '\0') + payload;
        resealSize(&b);
        return b;
    };
    // A varint carries seven bits per byte, lowest first, so these five bytes claim 4294967295
    // rows.
    cases.push_back({"more rows than bytes", sealed("\xff\xff\xff\xff\x0f")});
    // One row, an id of three bytes, then a count of 268435455 values with nothing behind it. The
    // literal is split before A01 because the hex escape would otherwise swallow those digits.
    cases.push_back({"more values than bytes", sealed(std::string("\x01\x03" "A01" "\xff\xff\xff\x7f\x00", 9))});
    // The fifth byte of a varint has room for only four more bits of a 32-bit number; 7f brings
    // seven.
    cases.push_back({"a value of more than 32 bits", sealed(std::string("\x01\x03" "A01" "\x01\xff\xff\xff\xff\x7f", 11))});
    // The row claims three values, but one byte follows.
    cases.push_back({"a row cut short", sealed(std::string("\x01\x03" "A01" "\x03\x02\x02", 7))});
    cases.push_back({"an empty identifier", sealed(std::string("\x01\x00\x00", 3))});
    // The count says two rows and the bytes end after the first.
    cases.push_back({"a row missing", sealed(std::string("\x02\x03" "A01" "\x00", 6))});
    // Rows of three bytes each would fit the bytes, but no ghost file holds that many rows.
    std::string manyRows = "\x81\x08"; // 1025
    // Each row is an id length of 1, the id and a value count of 0, so the payload does hold as
    // many rows as it claims.
    for (int r = 0; r < 1025; ++r) manyRows += std::string("\x01" "A" "\x00", 3);
    cases.push_back({"more rows than any ghost file holds", sealed(manyRows)});
    // The cuts at 0 and 7 end inside the header, those from 14 on inside the payload.
    for (size_t cut = 0; cut < good.size(); cut += 7) cases.push_back({"truncated", good.substr(0, cut)});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A row put in beforehand shows that a refused file leaves the caller's rows alone.
        std::vector<LevelRecords::Row> rows = {{"keep", {1, 2, 3}}};
        std::string error;
        EXPECT_FALSE(LevelRecords::unpack(c.bytes, &rows, &error));
        EXPECT_FALSE(error.empty());
        ASSERT_EQ(rows.size(), 1u) << "untouched";
        EXPECT_EQ(rows[0].id, "keep");
    }
}

class GhostFileLoad : public ::testing::Test {
protected:
    void SetUp() override {
        Debug::enabled = false;
        LevelData::resetForTests();
        // With an empty path write() would put its file into the working directory.
        ASSERT_FALSE(temp_.path().empty());
        dir_ = temp_.path();
    }
    void TearDown() override {
        LevelRecords::release();
        LevelData::resetForTests();
        Debug::enabled = true;
    }
    // Replaces whatever file is there. The stream is a temporary, so the file is closed before the
    // path is returned.
    std::string write(const std::string& bytes) {
        const std::string path = (dir_ / LevelRecords::FILE_NAME).string();
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        return path;
    }
    TempDir temp_{"ghosts"};
    std::filesystem::path dir_;
};

TEST_F(GhostFileLoad, StartUpTakesTheRowsOverAndReleasesTheTable) {
    ASSERT_TRUE(LevelRecords::load(write(LevelRecords::pack(sampleRows())))) << "loads";
    ASSERT_EQ(LevelRecords::data().size(), 4u);
    // Moving a vector hands over its buffer, so the same address after init() proves that the
    // values were not copied.
    const int* a01 = LevelRecords::data()[0].values.data();
    LevelData::init(pugi::xml_document());
    EXPECT_TRUE(LevelRecords::data().empty());
    EXPECT_EQ(LevelRecords::data().capacity(), 0u);
    ASSERT_NE(LevelData::getBundledRecording("A01"), nullptr);
    EXPECT_EQ(LevelData::getBundledRecording("A01")->data(), a01) << "held once: moved, not copied";
    EXPECT_EQ(LevelData::getBundledRecording("A01")->size(), 25u);
    EXPECT_EQ(LevelData::getBundledRecording("a01")->size(), 3u);
    EXPECT_NE(LevelData::getBundledRecording("C02"), nullptr) << "an empty row is still a row";
    EXPECT_EQ(LevelData::getBundledRecording("D05"), nullptr);
}

TEST_F(GhostFileLoad, MissingOrDamagedFileLeavesNoGhosts) {
    struct Case {
        const char* name;
        bool present;
        std::string bytes;
    };
    std::string damaged = LevelRecords::pack(sampleRows());
    // Byte 20 lies behind the 13-byte header, so the stored checksum no longer fits.
    damaged[20] ^= 1;
    const Case cases[] = {{"missing", false, ""},  {"damaged", true, damaged}, {"empty", true, ""},
                          {"a folder", false, ""}, {"a FIFO", false, ""},      {"a link to /dev/zero", false, ""},
                          {"over the cap", false, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rows left from before must be gone after a failed load, not played as ghosts.
        LevelRecords::data() = {{"A01", {1, 2, 3}}};
        std::string path = write(c.bytes);
        // Frees the name, so that the cases below can put something else there.
        if (!c.present) std::filesystem::remove(path);
        const std::string kind = c.name;
        if (kind == "a folder") std::filesystem::create_directory(path);
        // Opening a FIFO that nobody writes to normally blocks, so load() has to turn it down
        // without waiting for data.
        if (kind == "a FIFO") {
            ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
        }
        // Reading this link would never reach an end.
        if (kind == "a link to /dev/zero") std::filesystem::create_symlink("/dev/zero", path);
        if (kind == "over the cap") {
            { std::ofstream(path, std::ios::binary) << LevelRecords::pack(sampleRows()); }
            // The file starts with a valid pack and is stretched to 40 MB.
            std::filesystem::resize_file(path, 40u << 20);
        }
        // Tracing is on only around the load, so the captured text is what load() reports.
        Debug::enabled = true;
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(LevelRecords::load(path));
        const std::string traced = ::testing::internal::GetCapturedStderr();
        Debug::enabled = false;
        EXPECT_TRUE(LevelRecords::data().empty());
        EXPECT_NE(traced.find("Debug.print(): LevelRecords.load() - no ghost runs"), std::string::npos) << traced;
        EXPECT_NE(traced.find(path), std::string::npos) << traced;
        LevelData::init(pugi::xml_document());
        EXPECT_EQ(LevelData::getBundledRecording("A01"), nullptr);
        // Removes a folder as well as a file, and a link without touching its target. A FIFO left
        // behind would block the next write().
        std::filesystem::remove_all(path);
    }
}

// A file that claims far more rows than it holds costs nothing before it is found out: the
// counts are checked against what the bytes can hold, and a file far larger than any ghost
// file is not read at all. Each peak is measured in a process of its own.
TEST_F(GhostFileLoad, CraftedFilesCostNoMemoryBeforeTheyAreRefused) {
    // 40 MB that say they hold 40 million rows; the rest is one byte per row, each a varint
    // that never ends.
    std::string crafted = std::string("TVGR") + '\1' + std::string(8, '\0') + "\x80\xb4\x89\x13";
    crafted.resize(40u << 20, '\x80');
    // With size and checksum in order, unpack() cannot refuse the file for its header and has to
    // judge the counts.
    resealSize(&crafted);
    const std::string path = write(crafted);
    struct Case {
        const char* name;
        std::function<void()> work;
    } cases[] = {
        {"unpacked", [&] {
             std::vector<LevelRecords::Row> rows;
             std::string error;
             (void)LevelRecords::unpack(crafted, &rows, &error);
         }},
        {"loaded", [&] { (void)LevelRecords::load(path); }},
    };
    std::vector<LevelRecords::Row> rows;
    // The measured calls below drop their results, so the refusals are checked here.
    EXPECT_FALSE(LevelRecords::unpack(crafted, &rows, nullptr));
    EXPECT_FALSE(LevelRecords::load(path));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const long kb = PeakMemory::growthKb(c.work);
        RecordProperty(std::string("peak_growth_kb_") + c.name, std::to_string(kb));
        std::printf("a crafted 40 MB ghost file %s: peak memory grew by %ld KB\n", c.name, kb);
        EXPECT_GE(kb, 0);
        // 8 MB is far below the file's 40 MB, so even one full copy of it would fail here.
        EXPECT_LT(kb, 8 * 1024);
    }
}

} // namespace
