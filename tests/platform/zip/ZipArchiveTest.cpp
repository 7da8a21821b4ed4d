/*
 * Builds archives in memory with TestZip, reads them back through ZipArchive and compares names,
 * order, flags and content with the items they were made from. Other tests damage or shorten those
 * bytes, or tighten the limits, and expect a failed read together with an error text. The last
 * test writes an archive to a temporary folder and fetches single entries from the file. The
 * sample list is shared by several tests, so a change to it affects them together.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <random>

#include "TempDir.h"
#include "TestZip.h"
#include "platform/zip/ZipArchive.h"

using plat::ZipArchive;

namespace {

using Item = TestZip::Item;

// Uses EXPECT because the ASSERT macros return without a value and so don't compile in a function
// that returns one. A failed build is recorded, and the empty vector still goes to the caller.
std::vector<uint8_t> makeZip(const std::vector<Item>& items) {
    const std::string bytes = TestZip::make(items);
    EXPECT_FALSE(bytes.empty());
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// The fixed seed gives the same noise on each run, so failures repeat. A shorter result is a
// prefix of a longer one: binary(500) equals the first 500 bytes of binary(3000).
std::string binary(size_t n) {
    std::string s(n, '\0');
    std::mt19937 rng(7);
    for (char& c : s) c = static_cast<char>(rng());
    return s;
}

// Mixes noise, long repetitive content, a folder, an empty file and an entry with the last flag
// set. Tests compare by index, so the order here is the expected archive order. The static list is
// built once and the returned reference stays valid.
const std::vector<Item>& sample() {
    static const std::vector<Item> items = {
        {"level_config.xml", "<config/>"},
        {"gfx/ui/btnSetting.png", binary(3000)},
        {"models/", "", true},
        {"models/car/c.d.bin", std::string(20000, 'v')},
        {"empty.txt", ""},
        {"stored.dat", binary(500), false, true},
    };
    return items;
}

} // namespace

TEST(ZipArchive, ReadsEveryEntryInArchiveOrder) {
    std::vector<uint8_t> bytes = makeZip(sample());
    std::string err;
    auto zip = ZipArchive::read(bytes, &err);
    ASSERT_TRUE(zip) << err;
    // Has to stop the test on a mismatch, since the loop below indexes entries() by the sample's
    // positions.
    ASSERT_EQ(zip->entries().size(), sample().size());
    for (size_t i = 0; i < sample().size(); ++i) {
        const plat::ZipEntry& e = zip->entries()[i];
        EXPECT_EQ(e.name, sample()[i].name);
        EXPECT_EQ(e.directory, sample()[i].directory);
        EXPECT_EQ(std::string(e.bytes.begin(), e.bytes.end()), sample()[i].content) << e.name;
    }
    ASSERT_NE(zip->find("models/car/c.d.bin"), nullptr);
    // Lookup takes the full path in the archive; the bare file name must not match.
    EXPECT_EQ(zip->find("c.d.bin"), nullptr);
}

TEST(ZipArchive, EmptyInputIsAnErrorButAnEmptyArchiveIsNot) {
    std::string err;
    EXPECT_FALSE(ZipArchive::read(nullptr, 0, &err));
    EXPECT_FALSE(err.empty());

    // End-of-central-directory record alone: a valid archive without entries.
    const uint8_t eocd[22] = {'P', 'K', 5, 6};
    auto zip = ZipArchive::read(eocd, sizeof eocd, &err);
    ASSERT_TRUE(zip) << err;
    EXPECT_TRUE(zip->entries().empty());
}

TEST(ZipArchive, TruncatedArchiveIsAnError) {
    std::vector<uint8_t> bytes = makeZip(sample());
    const size_t n = bytes.size();
    // The end record closes the archive, so each cut damages or removes it. Without an archive
    // comment it takes 22 bytes: n - 22 removes just that, n - 1 leaves it one byte short, and n -
    // 60 also reaches into the central directory.
    for (size_t cut : {size_t(1), size_t(4), size_t(30), size_t(100), n / 2, n - 60, n - 22, n - 1}) {
        SCOPED_TRACE(cut);
        std::vector<uint8_t> part(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
        std::string err;
        EXPECT_FALSE(ZipArchive::read(part, &err));
        EXPECT_FALSE(err.empty());
    }
}

TEST(ZipArchive, GarbageAndDamagedArchivesAreErrors) {
    std::vector<uint8_t> good = makeZip({{"a.bin", binary(4000), false, true}});

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    std::string noise = binary(5000);
    cases.push_back({"random bytes", std::vector<uint8_t>(noise.begin(), noise.end())});
    // Keeps a valid signature but sets the remaining fields to their maximum, so the counts and
    // offsets go far beyond these 22 bytes.
    std::vector<uint8_t> fakeEocd(22, 0xff);
    fakeEocd[0] = 'P', fakeEocd[1] = 'K', fakeEocd[2] = 5, fakeEocd[3] = 6;
    cases.push_back({"end record pointing nowhere", fakeEocd});
    std::vector<uint8_t> flipped = good;
    // The local header takes 30 bytes and the name "a.bin" 5, so offset 135 is 100 bytes into the
    // content. XOR with a non-zero value is sure to change the byte.
    flipped[30 + 5 + 100] ^= 0x55; // inside the stored content: the checksum no longer matches
    cases.push_back({"damaged content", flipped});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string err;
        EXPECT_FALSE(ZipArchive::read(c.bytes, &err));
        EXPECT_FALSE(err.empty());
    }
}

// A small archive whose content unpacks to far more than the caps allow.
TEST(ZipArchive, OversizeContentIsRefused) {
    std::vector<uint8_t> bomb = makeZip({{"a.bin", std::string(3u << 20, '\0')}, {"b.bin", std::string(3u << 20, '\0')}});
    // Makes sure that the 6 MiB of zeros really packed small, so a refusal can't be due to the
    // size of the archive itself.
    ASSERT_LT(bomb.size(), 100000u);
    struct Case {
        const char* what;
        ZipArchive::Limits limits;
        bool ok;
    };
    // The three numbers cap the total bytes, the bytes per entry and the entry count. Each refused
    // row tightens one and leaves the others loose: a 3 MiB entry against 1 MiB, 6 MiB in total
    // against 5 MiB, and two entries against one.
    const std::vector<Case> cases = {
        {"defaults", ZipArchive::Limits{}, true},
        {"entry cap", ZipArchive::Limits{1ull << 30, 1u << 20, 100}, false},
        {"total cap", ZipArchive::Limits{5u << 20, 1ull << 30, 100}, false},
        {"entry count", ZipArchive::Limits{1ull << 30, 1ull << 30, 1}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string err;
        auto zip = ZipArchive::read(bomb.data(), bomb.size(), &err, c.limits);
        EXPECT_EQ(zip.has_value(), c.ok) << err;
        if (!c.ok) {
            EXPECT_FALSE(err.empty());
        }
    }
}

// Caps by entry name: an entry over its own cap fails the read (judged by the size its header
// states, before anything is inflated); an entry nobody asked for is listed but never inflated.
TEST(ZipArchive, EachEntryIsCappedByItsKindAndUnwantedOnesAreNotInflated) {
    const std::vector<uint8_t> zip = makeZip({{"list.xml", std::string(2u << 20, '<')},
                                              {"junk.bin", std::string(8u << 20, '\0')},
                                              {"folder/", "", true},
                                              {"mesh.obj", "v 0 0 0\n"}});
    ASSERT_LT(zip.size(), 100000u);
    auto capped = [](uint64_t listCap) {
        ZipArchive::Limits limits;
        // listCap is captured by value because the returned limits outlive this call. A number is
        // the cap for that name, and nullopt marks an entry as unwanted.
        limits.entryCap = [listCap](const std::string& name) -> std::optional<uint64_t> {
            if (name == "list.xml") return listCap;
            if (name == "mesh.obj") return 1024;
            return std::nullopt;
        };
        return limits;
    };
    std::string err;
    auto whole = ZipArchive::read(zip.data(), zip.size(), &err, capped(2u << 20));
    ASSERT_TRUE(whole) << err;
    ASSERT_EQ(whole->entries().size(), 4u);
    // The content is exactly as long as its cap, 2097152 bytes, so a cap is inclusive.
    EXPECT_EQ(whole->entries()[0].bytes.size(), 2u << 20);
    EXPECT_FALSE(whole->entries()[0].skipped);
    EXPECT_TRUE(whole->entries()[1].skipped);
    EXPECT_TRUE(whole->entries()[1].bytes.empty());
    // The callback has no cap for "folder/" either, but only the unwanted file counts as skipped.
    EXPECT_FALSE(whole->entries()[2].skipped) << "folders are listed as before";
    EXPECT_EQ(whole->entries()[3].bytes.size(), 8u);

    // One byte below the stated size is enough to fail the whole read, not just that entry.
    EXPECT_FALSE(ZipArchive::read(zip.data(), zip.size(), &err, capped((2u << 20) - 1)));
    EXPECT_NE(err.find("\"list.xml\" is too large (2097152 bytes, at most 2097151)"), std::string::npos) << err;
}

// One entry is read from the archive's file on the disk without the rest; what cannot be read
// says why.
TEST(ZipArchive, ReadsOneEntryFromAFile) {
    TempDir dir("zipentry");
    ASSERT_FALSE(dir.path().empty());
    const std::string zip = dir.path() + "/a.zip", garbage = dir.path() + "/garbage.zip";
    const std::vector<uint8_t> bytes = makeZip(sample());
    std::FILE* f = std::fopen(zip.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    // Closing flushes the buffered bytes, so the archive is complete on the disk before readEntry
    // opens it by path.
    std::fclose(f);
    f = std::fopen(garbage.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("not a zip at all", f);
    std::fclose(f);

    for (const Item& item : sample()) {
        // Folders have no content to read back. back() needs a non-empty name, so keep unnamed
        // items out of the sample.
        if (item.directory || item.name.back() == '/') continue;
        SCOPED_TRACE(item.name);
        std::string error;
        auto got = ZipArchive::readEntry(zip, item.name, &error);
        ASSERT_TRUE(got) << error;
        EXPECT_EQ(std::string(got->begin(), got->end()), item.content);
    }
    // The rows are an absent entry, a 20000-byte entry against a cap of 1000, a path with no file,
    // and a file that is no archive. The last two share the message "cannot open".
    struct Case {
        std::string file, entry;
        uint64_t maxEntryBytes;
        const char* says;
    } cases[] = {
        {zip, "gfx/ui/missing.png", 1u << 20, "missing"},
        {zip, "models/car/c.d.bin", 1000, "too large"},
        {dir.path() + "/none.zip", "level_config.xml", 1u << 20, "cannot open"},
        {garbage, "level_config.xml", 1u << 20, "cannot open"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file + " " + c.entry);
        ZipArchive::Limits limits;
        limits.maxEntryBytes = c.maxEntryBytes;
        // Fresh for each case, so a message left by an earlier one can't satisfy the check below.
        std::string error;
        EXPECT_FALSE(ZipArchive::readEntry(c.file, c.entry, &error, limits));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}
