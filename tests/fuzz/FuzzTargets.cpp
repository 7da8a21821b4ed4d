/*
 * Builds the list of fuzz targets, each with seed inputs and a function that feeds one input to a
 * reader and then uses what was read. Seeds come from the built assets and the source tree, with
 * handwritten ones beside most of them. The game keeps much of its state in statics, so the runs
 * that touch it reset it before and after, and one input does not colour the next. Results are
 * mostly thrown away, because a run only has to return normally.
 */
#include "FuzzTargets.h"
#include "ReplyTarget.h"

#include <filesystem>
#include <memory>

#include <pugixml.hpp>

#include "BrovikEventDispatcher.h"
#include "Config.h"
#include "CourseSettings.h"
#include "Persistent.h"
#include "TestFiles.h"
#include "TestZip.h"
#include "dataDef/LevelData.h"
#include "dataDef/LevelRecords.h"
#include "dataDef/LevelResult.h"
#include "game/DriveInputs.h"
#include "game/GhostVehicleRecorder.h"
#include "game/HeadlessRun.h"
#include "platform/core/Clock.h"
#include "platform/core/InputScript.h"
#include "platform/core/Scheduler.h"
#include "platform/storage/SharedObject.h"
#include "platform/zip/ZipArchive.h"
#include "util/data/Localization.h"
#include "util/misc/Updater.h"

namespace fs = std::filesystem;

namespace {

// The error code turns a missing folder into an empty list instead of an exception, and
// makeFuzzTargets takes an empty list as its cue to try build/assets.
std::vector<fs::path> courseZips(const std::string& assetDir) {
    std::vector<fs::path> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(assetDir, ec))
        if (e.path().extension() == ".zip" && e.path().stem() != "gfx") out.push_back(e.path());
    // Directory order is unspecified, so sorting keeps the seeds in the same order from run to
    // run.
    std::sort(out.begin(), out.end());
    return out;
}

// The entry of a course zip whose name ends with `suffix`.
std::string entryOf(const fs::path& zipPath, const std::string& suffix) {
    // The first match wins. An unreadable zip and a zip without a match both give an empty string.
    const std::string bytes = TestFiles::read(zipPath);
    auto zip = plat::ZipArchive::read(bytes.data(), bytes.size(), nullptr);
    if (!zip) return {};
    for (const plat::ZipEntry& e : zip->entries())
        if (e.name.ends_with(suffix)) return std::string(e.bytes.begin(), e.bytes.end());
    return {};
}

// A ghost run file with its header's payload size and checksum set to match its bytes.
std::string resealedGhostFile(std::string bytes) {
    constexpr size_t HEADER = 13; // magic, version, payload size, checksum
    // Input too short to hold a header is passed back as it is, since the writes below reach byte
    // 12.
    if (bytes.size() < HEADER) return bytes;
    const uint32_t size = static_cast<uint32_t>(bytes.size() - HEADER);
    uint32_t h = 2166136261u; // FNV-1a
    // The checksum covers only the bytes after the header, so writing the header fields afterwards
    // does not change it.
    for (size_t i = HEADER; i < bytes.size(); ++i) {
        // Without the cast, a byte of 0x80 or more could be negative as a char and would flip the
        // upper bits of the hash as well.
        h ^= static_cast<uint8_t>(bytes[i]);
        h *= 16777619u;
    }
    // Both fields are stored low byte first, the size at bytes 5 to 8 and the checksum at 9 to 12.
    // A size of 300 (0x12C) is written as 2C 01 00 00.
    for (int i = 0; i < 4; ++i) {
        bytes[5 + i] = static_cast<char>((size >> (8 * i)) & 0xFF);
        bytes[9 + i] = static_cast<char>((h >> (8 * i)) & 0xFF);
    }
    return bytes;
}

// Clears the statics that the runs fill. Without this a failure could depend on the inputs before
// it and would not repeat from its own input alone.
void resetWorld() {
    Updater::resetForTests();
    BrovikEventDispatcher::resetForTests();
    Config::resetForTests();
    LevelData::resetForTests();
}

const std::string GROUP_MESH = "v 0 0 0\nv 10 0 0\nv 0 10 0\nf 1 2 3\n";
// One face with x from -1000 to 4000, so it extends past both the checkpoint at 0 and the goal at
// 3000 in FEW_OBJECTS.
const std::string FLAT_GROUND = "v -1000 -40 0\nv 4000 -40 0\nv 4000 0 0\nv -1000 0 0\nf 1 2 3 4\n";
const std::string FEW_OBJECTS = "<objects><obj><name>checkp_1</name><pos>0,40,0</pos><rot>0,0,0</rot><size>0,0,0</size></obj>"
                                "<obj><name>goal_1</name><pos>3000,0,0</pos><rot>0,0,0</rot><size>0,0,0</size></obj></objects>";

// Builds and drives a short run of a course made of these files, as the game would.
void runCourse(const std::string& workDir, const std::string& objects, const std::string& statics) {
    // Both file texts may be malformed, while the mesh and the level's settings stay fixed. If the
    // zip cannot be written the run is skipped, with the world already reset.
    resetWorld();
    const fs::path zip = fs::path(workDir) / "course.zip";
    if (!TestZip::write({{"t01/", "", true},
                         {"t01/level_T01_statics.obj", statics},
                         {"t01/level_T01_objs.xml", objects},
                         {"t01/level_T01_gfx_ground.obj", GROUP_MESH}},
                        zip.string()))
        return;
    auto data = std::make_shared<LevelData>();
    data->id = "T01";
    data->environment = "desert";
    data->materialGroups.push_back("levels/t01/level_T01_gfx_ground.obj");
    data->zipPath = "course/course.zip";
    LevelData::selectedLevel = data;
    HeadlessRun::Settings s;
    // These caps bound both driving and loading, so a course that does not finish either still
    // lets the run end.
    s.maxTicks = 120;
    s.maxLoadingFrames = 400;
    // The mount maps the prefix course/ to the scratch folder, which is how zipPath above leads to
    // the zip just written.
    s.mounts.push_back({"course/", workDir});
    s.dataDir = (fs::path(workDir) / "data").string();
    fs::create_directories(s.dataDir);
    std::string error;
    // Up is held from 0 and right from 60, and neither is let go again. The text is fixed, so the
    // error is not looked at.
    s.inputs.parse("0 up on\n60 right on\n", &error);
    {
        // The inner block destroys the run before the statics it works with are reset.
        HeadlessRun run(s);
        // The replace handler stands in for bytes in the report that are not UTF-8; by default
        // dump would throw on them.
        run.runToEnd();
        (void)run.report().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    resetWorld();
}

} // namespace

// The functions run after this one has returned, so they capture the folders and texts they need
// by value.
std::vector<FuzzTarget> makeFuzzTargets(const std::string& assetDir, const std::string& sourceDir, const std::string& workDir) {
    std::vector<FuzzTarget> targets;
    // Without built course zips (a build that makes no assets) the normal build's serve.
    std::vector<fs::path> zips = courseZips(assetDir);
    if (zips.empty()) zips = courseZips((fs::path(sourceDir) / "build/assets").string());
    // The settings and texts as the build copies them into the assets, from the source tree.
    const std::string settingsText = TestFiles::read(fs::path(sourceDir) / "tools/levelconfig/level_config.xml");

    FuzzTarget zip{"zip", {}, [](const std::string& bytes) {
                       if (auto z = plat::ZipArchive::read(bytes.data(), bytes.size(), nullptr))
                           for (const plat::ZipEntry& e : z->entries()) (void)e.name.size();
                   }};
    // Small archives keep the runs quick: the course's own files without its meshes.
    for (const fs::path& p : zips)
        zip.seeds.push_back(TestZip::make({{"c/", "", true},
                                           {"c/level_C_statics.obj", entryOf(p, "_statics.obj")},
                                           {"c/level_C_objs.xml", entryOf(p, "_objs.xml"), false, true}}));
    // This seed needs no course zip, so the target has an input even when none were found.
    zip.seeds.push_back(TestZip::make({{"a.txt", "hello"}, {"b/", "", true}, {"b/c.obj", GROUP_MESH, false, true}}));
    targets.push_back(std::move(zip));

    // Only the objects file varies here and only the ground in the next target. The other file
    // stays well formed, so a failure points at one reader.
    FuzzTarget objects{"objects", {}, [workDir](const std::string& text) { runCourse(workDir, text, FLAT_GROUND); }};
    for (const fs::path& p : zips) objects.seeds.push_back(entryOf(p, "_objs.xml"));
    objects.seeds.push_back(FEW_OBJECTS);
    targets.push_back(std::move(objects));

    FuzzTarget ground{"ground", {}, [workDir](const std::string& text) { runCourse(workDir, FEW_OBJECTS, text); }};
    for (const fs::path& p : zips) ground.seeds.push_back(entryOf(p, "_statics.obj"));
    ground.seeds.push_back(FLAT_GROUND);
    targets.push_back(std::move(ground));

    FuzzTarget settings{"settings", {}, [](const std::string& text) {
                            resetWorld();
                            pugi::xml_document doc;
                            if (doc.load_buffer(text.data(), text.size())) {
                                CourseSettings::apply(doc);
                                // Applying the settings is only half the run: each level they
                                // produce also has its medal values formatted and a result judged,
                                // scored and passed through toString and fromString.
                                for (int i = 0; i < LevelData::getNumLevels(); ++i) {
                                    auto level = LevelData::getLevel(i);
                                    (void)level->medalGold.formatMedalValues();
                                    LevelResult r(level);
                                    r.stopWatchTime = 20000;
                                    (void)r.getMedal();
                                    (void)r.getPelloraScore();
                                    (void)LevelResult::fromString(r.toString());
                                }
                            }
                            resetWorld();
                        }};
    settings.seeds.push_back(settingsText);
    targets.push_back(std::move(settings));

    FuzzTarget texts{"texts", {}, [sourceDir](const std::string& text) {
                         // Localization is not part of resetWorld, so this target clears it on its
                         // own before and after.
                         Localization::resetForTests();
                         pugi::xml_document doc;
                         if (doc.load_buffer(text.data(), text.size())) Localization::setTranslations(doc);
                         // The last argument ends in byte FF, which does not occur in UTF-8, so
                         // the lookup meets malformed text even when the translations are well
                         // formed.
                         for (const char* id : {"score_bonus", "front_flip", "goal", "time", "medal_g", "loading_level"})
                             (void)Localization::getTranslation(id, 12, "x\xff");
                         Localization::resetForTests();
                     }};
    for (const char* f : {"copy_en.xml", "copy_cn.xml"}) texts.seeds.push_back(TestFiles::read(fs::path(sourceDir) / "tools/texts" / f));
    targets.push_back(std::move(texts));

    const std::string storeDir = (fs::path(workDir) / "store").string();
    FuzzTarget store{"store", {}, [storeDir, settingsText](const std::string& text) {
                         resetWorld();
                         pugi::xml_document doc;
                         // The unchanged settings are applied first, so the levels exist before
                         // the store is read and a result can be made for level 0.
                         doc.load_string(settingsText.c_str());
                         CourseSettings::apply(doc);
                         fs::create_directories(storeDir);
                         // The input must carry the file name that the store itself derives from
                         // STORE_NAME, or it would not be the file read.
                         TestFiles::write(fs::path(storeDir) / plat::SharedObject::fileNameFor(Persistent::STORE_NAME), text);
                         plat::ManualClock clock{0};
                         plat::Scheduler scheduler(clock);
                         {
                             // The block ends the store's life before its folder is removed and
                             // before the scheduler and clock, declared earlier, are destroyed.
                             Persistent p(storeDir, &scheduler);
                             (void)Persistent::getGas();
                             (void)Persistent::hasUnlocked("green_flames");
                             (void)Persistent::getTotalPelloraScore();
                             if (LevelData::getNumLevels() > 0) {
                                 LevelResult r(LevelData::getLevel(0));
                                 r.stopWatchTime = 15000;
                                 BrovikEventDispatcher::onLevelComplete(r); // saves
                             }
                             // The gas that came from the input is changed and saved, so odd
                             // values pass through the writing side too.
                             Persistent::setGas(Persistent::getGas() - 1);
                             Persistent::saveGas();
                         }
                         std::error_code ec;
                         // Removing the folder keeps what this run saved away from the next input.
                         // The error code keeps a failed removal from throwing.
                         fs::remove_all(storeDir, ec);
                         resetWorld();
                     }};
    store.seeds.push_back(R"({"lvls":["D05|0|18000|0","B04|0|25000|1"],"rc":{},"vehicle":"classic|blue_squid|true|null",)"
                          R"("gas":"57.84","dailybonus":1700000000000,"machineID":"3f2a1.8","sound_muted":"f","firstplay":"f"})");
    store.seeds.push_back(R"({"lvls":[],"gas":"100"})");
    targets.push_back(std::move(store));

    FuzzTarget inputs{"inputs", {}, [](const std::string& text) {
                          std::string error;
                          (void)plat::InputScript::parse(text, "fuzz", &error);
                          // The same text goes to both parsers, and a rejection is a normal
                          // outcome, so neither result is checked.
                          DriveInputs d;
                          (void)d.parse(text, &error);
                      }};
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(fs::path(sourceDir) / "tools/runs", ec))
        if (e.path().extension() == ".inputs") inputs.seeds.push_back(TestFiles::read(e.path()));
    // The times are not in order, 45 and 50 following 60, so the parser meets that case from the
    // start.
    inputs.seeds.push_back("30 key down Up\n60 key up Up\n45 tap 400 240\n50 touch down 100 400\n90 screenshot out.png\n200 quit\n");
    targets.push_back(std::move(inputs));

    targets.push_back(makeReplyTarget(workDir));

    // The ghost run file: unpacked, its rows handed to the game as start-up does and each
    // replayed over a whole run's ticks.
    FuzzTarget ghosts{"ghosts", {}, [](const std::string& bytes) {
                          // As it comes, and with its header made to match, so that mutations
                          // reach the rows behind the checksum.
                          for (const std::string& input : {bytes, resealedGhostFile(bytes)}) {
                              LevelData::resetForTests();
                              std::vector<LevelRecords::Row> rows;
                              std::string error;
                              // Input that does not unpack skips the replay but still reaches the
                              // release and reset below, so the second of the pair starts clean.
                              if (LevelRecords::unpack(input, &rows, &error)) {
                                  LevelRecords::data() = std::move(rows);
                                  LevelData::init(pugi::xml_document());
                                  for (const char* id : {"A01", "A02", "B05", "D05"}) {
                                      GhostVehicleRecorder recorder;
                                      recorder.setData(LevelData::getBundledRecording(id));
                                      // Steps of 7 sample the run instead of replaying each tick,
                                      // and the extra 30 ask for ticks beyond the longest
                                      // recording.
                                      for (int tick = 0; tick <= GhostVehicleRecorder::MAX_TICKS + 30; tick += 7)
                                          (void)recorder.replay(tick);
                                  }
                              }
                              LevelRecords::release();
                              LevelData::resetForTests();
                          }
                      }};
    std::string shipped = TestFiles::read(fs::path(assetDir) / LevelRecords::FILE_NAME);
    if (shipped.empty()) shipped = TestFiles::read(fs::path(sourceDir) / "build/assets" / LevelRecords::FILE_NAME);
    ghosts.seeds.push_back(shipped);
    // Packed here with one filled row and one empty row, so there is a valid file to mutate even
    // without the shipped one.
    ghosts.seeds.push_back(LevelRecords::pack({{"A01", {300, 23, 0, 301, 24, -1, 303, 24, 1, 0, 0, 0}}, {"B05", {}}}));
    targets.push_back(std::move(ghosts));

    // Entries that were not found come back from entryOf as empty strings. They are dropped here,
    // once for all targets, because an empty seed leaves most mutations nothing to change.
    for (FuzzTarget& t : targets) std::erase_if(t.seeds, [](const std::string& s) { return s.empty(); });
    return targets;
}
