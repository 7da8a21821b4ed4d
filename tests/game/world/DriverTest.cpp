/*
 * Tests the driving script parser inside the process and then the driver program as a separate
 * one. The program tests write a small course zip and a script into the fixture's folder, start
 * the driver through the shell and judge it by exit code, standard output and error text. They
 * cover repeatable reports, refused input, files without end or over the size cap, and a course
 * too heavy for the autopilot.
 */
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gmock/gmock.h>

#include "game/DriveInputs.h"
#include "WorldFixture.h"

TEST(DriveScript, LinesAreReadOrRefusedByNumber) {
    struct Case {
        const char* name;
        std::string text;
        bool ok;
        size_t commands;
        const char* error;
    };
    // Text after # and empty lines are skipped, and ticks may not run backwards. A refused script
    // keeps no commands at all, even when the lines before the bad one were good, as in the
    // "unknown key" row.
    const Case cases[] = {
        {"keys and resets", "0 up on\n10 left on # lean\n\n# note\n20 left off\n30 reset\n", true, 4, ""},
        {"several blanks", "  5   down   on  \n", true, 1, ""},
        {"unknown key", "0 up on\n1 jump on\n", false, 0, "input line 2"},
        {"missing state", "0 up\n", false, 0, "input line 1"},
        {"bad state", "0 up yes\n", false, 0, "on or off"},
        {"negative tick", "-1 up on\n", false, 0, "input line 1"},
        {"tick with junk", "1x up on\n", false, 0, "input line 1"},
        {"backwards", "10 up on\n5 up off\n", false, 0, "backwards"},
        {"reset with a state", "3 reset on\n", false, 0, "input line 1"},
        {"lone carriage returns", "0 up on\r10 up off\r20 reset\r", true, 3, ""},
        {"carriage return and line feed", "0 up on\r\n10 up off\r\n", true, 2, ""},
        {"line of a megabyte", "0 up on\n" + std::string(1 << 20, 'z') + "\n", false, 0, "... (1048576 bytes)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DriveInputs in;
        std::string error;
        EXPECT_EQ(in.parse(c.text, &error), c.ok);
        EXPECT_EQ(in.commands().size(), c.commands);
        if (!c.ok) {
            EXPECT_THAT(error, ::testing::HasSubstr(c.error));
            // Keeps the message short whatever the input: the megabyte line, 1 << 20 = 1048576
            // bytes, must be cut and not quoted whole.
            EXPECT_LT(error.size(), 200u);
        }
    }
}

// The driver program next to this test's build folder.
class DriverProgramTest : public WorldTest {
protected:
    // Finds the driver from the test's own path: two levels up from the running file, then
    // bin/torvex-drive. It relies on Linux's /proc and returns an empty path on failure, which the
    // tests catch with their exists check.
    static std::string driver() {
        char buf[4096];
        const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
        if (n <= 0) return "";
        // readlink does not end its result with a zero, so one byte of the buffer was kept free
        // for it.
        buf[n] = 0;
        return (std::filesystem::path(buf).parent_path().parent_path() / "bin" / "torvex-drive").string();
    }
    // t01.zip: flat ground to groundTo, a checkpoint, one pickup and the goal; in.txt: the script.
    void writeCourse(double groundTo, const std::string& pickup, double pickupX, double goalX, const std::string& inputs) {
        CourseZip zip;
        zip.add("t01/level_T01_statics.obj", course::flat(-1000, groundTo));
        zip.add("t01/level_T01_objs.xml", course::objects(course::obj("checkp_1", 0, 40) + course::obj(pickup, pickupX, 20) +
                                                          course::obj("goal_1", goalX, 0)));
        zip.add("t01/level_T01_gfx_ground.obj", course::GROUP_MESH);
        // ASSERT_TRUE returns only from this helper, which therefore has to be void; the calling
        // test goes on after a failure.
        ASSERT_TRUE(zip.write(dir_ + "/t01.zip"));
        std::ofstream(dir_ + "/in.txt") << inputs;
    }
    // Runs the driver, waits for it and returns its exit code. Both output files are overwritten
    // by each call. The arguments stand inside double quotes for the outer shell, so they must not
    // contain a double quote themselves.
    int runDriver(const std::string& args, std::string* out, std::string* err) {
        const std::string o = dir_ + "/out.txt", e = dir_ + "/err.txt";
        // Through bash, so that arguments may spell raw bytes as $'\xff'.
        const int rc = std::system(("bash -c \"" + driver() + " " + args + " >" + o + " 2>" + e + "\"").c_str());
        auto read = [](const std::string& f) {
            std::ifstream in(f);
            std::stringstream s;
            s << in.rdbuf();
            return s.str();
        };
        *out = read(o);
        *err = read(e);
        // system returns a wait status, not the exit code itself; this takes the code out of it.
        return WEXITSTATUS(rc);
    }
};

TEST_F(DriverProgramTest, SameInputsGiveByteIdenticalReports) {
    ASSERT_TRUE(std::filesystem::exists(driver())) << "no driver at " << driver();
    writeCourse(8000, "pickup_score_1", 600, 2500, "0 up on\n50 right on\n80 right off\n");
    // The course is given as t01 in lower case, while the report must name it T01.
    const std::string args = "--course t01 --zip " + dir_ + "/t01.zip --inputs " + dir_ + "/in.txt --assets " + dir_ +
                             " --seed 7 --json --quiet --record " + dir_ + "/ghost.txt";
    std::string out1, out2, err;
    ASSERT_EQ(runDriver(args, &out1, &err), 0) << err;
    ASSERT_EQ(runDriver(args, &out2, &err), 0) << err;
    EXPECT_EQ(out1, out2);
    EXPECT_THAT(out1, ::testing::HasSubstr("\"course\":\"T01\""));
    EXPECT_THAT(out1, ::testing::HasSubstr("\"reachedGoal\":true"));
    EXPECT_THAT(out1, ::testing::HasSubstr("{\"object\":\"pickup_score_1\""));
    // The whole report is a single line, so a reader can take it line by line.
    EXPECT_EQ(std::count(out1.begin(), out1.end(), '\n'), 1);
    std::ifstream ghost(dir_ + "/ghost.txt");
    std::string samples;
    std::getline(ghost, samples);
    EXPECT_GT(samples.size(), 100u);

    // A malformed script line is named, and nothing runs.
    std::ofstream(dir_ + "/bad.txt") << "0 up on\n7 sideways on\n";
    // Exit code 2 stands for a bad script or an unknown course; files that cannot be read and
    // broken runs give 1 in the tests below.
    EXPECT_EQ(runDriver("--course t01 --zip " + dir_ + "/t01.zip --inputs " + dir_ + "/bad.txt --assets " + dir_, &out1, &err), 2);
    EXPECT_THAT(err, ::testing::HasSubstr("input line 2"));
    EXPECT_TRUE(out1.empty());
    // Without a zip the course must be in the course settings.
    std::ofstream(dir_ + "/level_config.xml") << "<levels><config/></levels>";
    EXPECT_EQ(runDriver("--course T01 --inputs " + dir_ + "/in.txt --assets " + dir_, &out1, &err), 2);
    EXPECT_THAT(err, ::testing::HasSubstr("no course \"T01\""));
}

TEST_F(DriverProgramTest, HostileNamesAndEndlessFilesEndCleanly) {
    ASSERT_TRUE(std::filesystem::exists(driver())) << "no driver at " << driver();
    // The pickup's name ends in two bytes that are not valid UTF-8 and would make the JSON report
    // unreadable if written out raw.
    writeCourse(3000, "pickup_score_\xff\xfe", 300, 1200, "0 up on\n");
    const std::string base = " --assets " + dir_ + " --quiet --max-ticks 400";
    struct Case {
        const char* name;
        std::string args;
        int rc;
        const char* err; // "" for a run whose one JSON line must read
    } cases[] = {
        {"names that are not UTF-8", "--course $'T\\xff01' --zip " + dir_ + "/t01.zip --inputs " + dir_ + "/in.txt", 0, ""},
        {"an endless course zip", "--course T01 --zip /dev/zero --inputs " + dir_ + "/in.txt", 1, "/dev/zero is not a regular file"},
        {"an endless driving script", "--course T01 --zip " + dir_ + "/t01.zip --inputs /dev/zero", 1, "/dev/zero is not a regular file"},
        {"a course zip over the cap", "--course T01 --zip " + dir_ + "/huge.zip --inputs " + dir_ + "/in.txt", 1, "larger than 64 MB"},
        {"a driving script over the cap", "--course T01 --zip " + dir_ + "/t01.zip --inputs " + dir_ + "/huge.zip", 1, "larger than 64 MB"},
    };
    { std::ofstream(dir_ + "/huge.zip"); }
    // One MB above the 64 MB cap. The file is only stretched to its size, not filled, and serves
    // both as zip and as script.
    std::filesystem::resize_file(dir_ + "/huge.zip", 65u << 20);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string out, err;
        const int rc = runDriver(c.args + base, &out, &err);
        EXPECT_EQ(rc, c.rc) << err;
        if (*c.err) {
            EXPECT_THAT(err, ::testing::HasSubstr(c.err));
        } else {
            // The last argument turns exceptions off: unreadable output gives a discarded value,
            // and the assertion can then print it.
            const nlohmann::json report = nlohmann::json::parse(out, nullptr, false);
            ASSERT_FALSE(report.is_discarded()) << out;
            EXPECT_TRUE(report["reachedGoal"].get<bool>()) << out;
            // The argument was T, the byte FF and 01; the byte becomes the three bytes of U+FFFD.
            // The literal is split because a hex escape takes in all hex digits that follow, so
            // "\xbd01" would be read as one number.
            EXPECT_EQ(report["course"], "T\xef\xbf\xbd" "01"); // the byte replaced
        }
    }
}

// 2,000 motorised rollers: the autopilot's run of such a course ends at once with the reason,
// where each tick would have cost several frames and the search would have gone on for hours.
TEST_F(DriverProgramTest, TheAutopilotOnACourseBeyondTheLimitsEndsWithItsReason) {
    ASSERT_TRUE(std::filesystem::exists(driver())) << "no driver at " << driver();
    std::string rollers;
    // The last roller stands at 300 + 40 * 1999 = 80260, so all of them lie before the goal at
    // 85000 and on the ground, which ends at 90000.
    for (int i = 0; i < 2000; ++i) rollers += course::obj("roller_" + std::to_string(i), 300 + 40 * i, 20, 0, 40, 40);
    CourseZip zip;
    zip.add("t01/level_T01_statics.obj", course::flat(-1000, 90000));
    zip.add("t01/level_T01_objs.xml", course::objects(course::obj("checkp_1", 0, 40) + rollers + course::obj("goal_1", 85000, 0)));
    zip.add("t01/level_T01_gfx_ground.obj", course::GROUP_MESH);
    ASSERT_TRUE(zip.write(dir_ + "/t01.zip"));
    std::string out, err;
    // The exit code is 1, but a JSON report is still printed and carries the reason.
    EXPECT_EQ(runDriver("--course T01 --zip " + dir_ + "/t01.zip --autopilot --assets " + dir_ + " --quiet", &out, &err), 1) << err;
    const nlohmann::json report = nlohmann::json::parse(out, nullptr, false);
    ASSERT_FALSE(report.is_discarded()) << out;
    // The default "" makes a report without the key fail with a readable message instead of an
    // exception.
    EXPECT_THAT(report.value("broken", ""), ::testing::HasSubstr("holds 2000 motorised and jointed bodies"));
}
