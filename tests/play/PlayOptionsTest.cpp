/*
 * Checks the play tool's command-line parsing through ParsePlayOptions and ParseStartTime, table
 * by table. Each case starts from a fresh PlayOptions, runs its arguments through the Parse
 * helper, which adds the program name and builds a C-style argv, and then compares the outcome,
 * part of the error text, or the fields the parse filled in.
 */
#include "tools/play/PlayOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Takes args by value so the pointers pushed into argv stay valid for the whole call; the trailing
// nullptr mirrors a real argv, so argc excludes it, e.g. {"a.mod"} gives argc 2.
CommandLine::Outcome Parse(std::vector<std::string> args, PlayOptions& options, std::string& why) {
    args.insert(args.begin(), "quadwave-play");
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    return ParsePlayOptions(int(argv.size() - 1), argv.data(), options, why);
}

struct OptionsCase {
    std::vector<std::string> args;
    CommandLine::Outcome outcome;
    const char* message;  // part of the message when Bad
};

TEST(PlayOptionsTest, CommandsAndTheirMessages) {
    using O = CommandLine::Outcome;
    // A Bad case passes when its message appears anywhere in why, so "not 0 to 100" matches
    // whatever prefix names the option; --rate 22050 with --hifi is refused because hi-fi needs
    // 44100 or 48000.
    const OptionsCase cases[] = {
        {{"a.mod"}, O::Run, ""},
        {{"--help"}, O::Help, ""},
        {{"--version"}, O::Run, ""},
        {{}, O::Bad, "no FILE, FOLDER or PLAYLIST"},
        {{"--rate", "32000", "a.mod"}, O::Bad, "--rate 32000: not 22050, 44100 or 48000"},
        {{"--rate", "22050", "--hifi", "a.mod"}, O::Bad, "hi-fi plays at 44100 or 48000"},
        {{"--volume", "65", "a.mod"}, O::Bad, "--volume 65: not 0 to 64"},
        {{"--separation", "101", "a.mod"}, O::Bad, "not 0 to 100"},
        {{"--repeats", "-1", "a.mod"}, O::Bad, "--repeats -1: not 0 to 1000"},
        {{"--repeats", "1001", "a.mod"}, O::Bad, "not 0 to 1000"},
        {{"--start", "1:5", "a.mod"}, O::Bad, "--start 1:5: not a time"},
        {{"--device=", "a.mod"}, O::Bad, "an empty name"},
        {{"--loud", "a.mod"}, O::Bad, "--loud"},
    };
    for (const OptionsCase& c : cases) {
        PlayOptions options;
        std::string why;
        std::string line;
        // The trace joins the arguments with a trailing space, so a failing case prints its
        // command line.
        for (const std::string& arg : c.args) line += arg + " ";
        SCOPED_TRACE(line);
        EXPECT_EQ(Parse(c.args, options, why), c.outcome);
        // An empty message means only the outcome is checked.
        if (*c.message != '\0') {
            EXPECT_NE(why.find(c.message), std::string::npos) << why;
        }
    }
}

TEST(PlayOptionsTest, TheRateChoosesTheSound) {
    struct RateCase {
        std::vector<std::string> args;
        bool hifi;
        unsigned rate;
        unsigned hifiRate;  // what h switches to
    };
    // A plain run stays at 22050 with hifiRate 48000 held back; asking for 44100 or 48000 turns
    // hi-fi on and makes that rate the hi-fi rate too.
    const RateCase cases[] = {
        {{"a.mod"}, false, 22050, 48000},
        {{"--hifi", "a.mod"}, true, 48000, 48000},
        {{"--rate", "44100", "a.mod"}, true, 44100, 44100},
        {{"--hifi", "--rate=48000", "a.mod"}, true, 48000, 48000},
        {{"--rate", "22050", "a.mod"}, false, 22050, 48000},
    };
    for (const RateCase& c : cases) {
        PlayOptions options;
        std::string why;
        ASSERT_EQ(Parse(c.args, options, why), CommandLine::Outcome::Run) << why;
        EXPECT_EQ(options.hifi, c.hifi) << c.args[0];
        EXPECT_EQ(options.rate, c.rate) << c.args[0];
        EXPECT_EQ(options.hifiRate, c.hifiRate) << c.args[0];
    }
}

TEST(PlayOptionsTest, EverythingElseAndTheNamesInOrder) {
    PlayOptions options;
    std::string why;
    ASSERT_EQ(Parse({"b.mod", "--device", "hw:1", "--volume=10", "--separation", "70", "--repeats", "2", "--shuffle",
                     "--start", "1:02.5", "a.m3u"},
                    options, why),
              CommandLine::Outcome::Run)
        << why;
    EXPECT_EQ(options.tunes, (std::vector<std::string>{"b.mod", "a.m3u"}));
    EXPECT_EQ(options.device, "hw:1");
    EXPECT_EQ(options.volume, 10);
    EXPECT_EQ(options.separation, 70);
    EXPECT_EQ(options.repeats, 2);
    EXPECT_TRUE(options.shuffle);
    // 1:02.5 is 62 s plus 500 ms, so 62500.
    EXPECT_EQ(options.startMs, 62500u);
    // The same options are parsed a second time; --loop after --repeats 3 still leaves repeats at
    // -1.
    ASSERT_EQ(Parse({"--repeats", "3", "--loop", "a.mod"}, options, why), CommandLine::Outcome::Run);
    EXPECT_EQ(options.repeats, -1);
}

TEST(PlayOptionsTest, StartTimes) {
    struct TimeCase {
        const char* text;
        bool good;
        uint64_t ms;
    };
    // Accepted forms are plain seconds or M:SS with two-digit seconds under 60, up to three
    // decimals and at most an hour, so 60:00 passes but 60:00.5 and 3600.001 do not.
    const TimeCase cases[] = {
        {"0", true, 0},          {"75", true, 75000},      {"75.5", true, 75500},   {"0.001", true, 1},
        {"1:15", true, 75000},   {"1:15.25", true, 75250}, {"60:00", true, 3600000}, {"3600", true, 3600000},
        {"3600.001", false, 0},  {"60:00.5", false, 0},    {"1:60", false, 0},      {"1:5", false, 0},
        {"1:5.5", false, 0},     {".5", false, 0},         {"5.", false, 0},        {"0.0001", false, 0},
        {"", false, 0},          {"-1", false, 0},         {"1:", false, 0},        {":15", false, 0},
        {"1:15:00", false, 0},   {"1e3", false, 0},        {" 5", false, 0},
    };
    for (const TimeCase& c : cases) {
        // 12345 is a sentinel: a rejected text must leave ms as it was.
        uint64_t ms = 12345;
        EXPECT_EQ(ParseStartTime(c.text, ms), c.good) << c.text;
        EXPECT_EQ(ms, c.good ? c.ms : 12345u) << c.text;
    }
}

}  // namespace
