/*
 * Tests for CommandLine's parser, mostly through one shared three-option parser and a Parse helper
 * that records each option handed to the handler as "id=value". The handler rejects the value
 * "bad", which lets the tests reach errors raised by the caller as well as by the parser. The
 * tests cover free mixing of options and operands, abbreviated long names, "--" ending the
 * options, help stopping the parse, the wording of each error, and the layout of the help and
 * mistake texts.
 */
#include "library/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

enum Id { kCount, kQuiet, kOutput };

// Built once and shared by every test. Each entry gives an id, a long name (null for none), a
// short letter (0 for none), a value name (null for a plain flag) and help text.
const CommandLine& Line() {
    static const CommandLine line("prog", "usage: prog [--count N] [--quiet] [-o OUT] FILE...", "Does things.",
                                  {
                                      {kCount, "count", 0, "N", "how many"},
                                      {kQuiet, "quiet", 'q', nullptr, "say less"},
                                      {kOutput, nullptr, 'o', "OUT", "where it goes;\nsecond line"},
                                  });
    return line;
}

struct Parsed {
    CommandLine::Outcome outcome;
    std::vector<std::string> taken;     // "id=value" in the order the handler saw them
    std::vector<std::string> operands;
    std::string error;
};

// Parses `args` (after the program's name); a value "bad" is refused by the handler.
Parsed Parse(std::vector<const char*> args) {
    // Prepends argv[0]; the copy then checks that Parse does not reorder the caller's array, as
    // GNU getopt would.
    args.insert(args.begin(), "prog");
    const std::vector<const char*> before = args;
    Parsed parsed;
    parsed.outcome = Line().Parse(
        int(args.size()), args.data(),
        [&parsed](int id, const char* value) -> std::string {
            parsed.taken.push_back(std::to_string(id) + "=" + (value ? value : "(none)"));
            // An empty return accepts the value; any other text becomes the parse error.
            return value && std::string(value) == "bad" ? "bad value" : "";
        },
        parsed.operands, parsed.error);
    EXPECT_EQ(args, before) << "the caller's argv is left in its order";
    return parsed;
}

using Strings = std::vector<std::string>;

TEST(CommandLine, OptionsAndOperandsInAnyOrderInGetoptLongsStyle) {
    // "--qu" is taken as --quiet and "-oout" carries its value attached; after "--", "-c" is an
    // operand.
    Parsed p = Parse({"a", "--count", "3", "-q", "b", "-oout", "--count=4", "--qu", "--", "-c"});
    EXPECT_EQ(p.outcome, CommandLine::Outcome::Run) << p.error;
    EXPECT_EQ(p.taken, (Strings{"0=3", "1=(none)", "2=out", "0=4", "1=(none)"}));
    EXPECT_EQ(p.operands, (Strings{"a", "b", "-c"}));
    // Values that look like options or are empty are still the option's value.
    p = Parse({"--count", "-3", "-o", "", "-"});
    EXPECT_EQ(p.taken, (Strings{"0=-3", "2="}));
    EXPECT_EQ(p.operands, Strings{"-"});
}

TEST(CommandLine, HelpStopsTheParse) {
    // "--he" is an abbreviation of --help. The parse stops there, so "--unknown" is never
    // reported, but the earlier --quiet has already reached the handler.
    for (const char* help : {"-h", "--help", "--he"}) {
        Parsed p = Parse({"--quiet", help, "--unknown"});
        EXPECT_EQ(p.outcome, CommandLine::Outcome::Help) << help;
        EXPECT_EQ(p.taken, Strings{"1=(none)"});
    }
}

TEST(CommandLine, MistakesAreNamedInAFewWords) {
    // "-qx" accepts q and then fails on x; "--cou" is reported under the full name; the handler's
    // "bad value" is passed on as it is.
    const std::pair<std::vector<const char*>, const char*> cases[] = {
        {{"--frobnicate"}, "unknown option --frobnicate"},
        {{"-x"}, "unknown option -x"},
        {{"-qx"}, "unknown option -x"},
        {{"--count"}, "--count needs a value"},
        {{"--cou"}, "--count needs a value"},
        {{"a", "-o"}, "-o needs a value"},
        {{"--quiet=yes"}, "--quiet=yes: --quiet takes no value"},
        {{"--count", "bad"}, "bad value"},
    };
    for (const auto& [args, error] : cases) {
        Parsed p = Parse(args);
        EXPECT_EQ(p.outcome, CommandLine::Outcome::Bad) << error;
        EXPECT_EQ(p.error, error);
    }
    // Each parse starts afresh, whatever the one before left behind.
    EXPECT_EQ(Parse({"-q", "f"}).operands, Strings{"f"});
}

TEST(CommandLine, AmbiguousAbbreviationIsSaidSo) {
    // "--s" is a prefix of both --seconds and --scope.
    const CommandLine line("prog", "usage: prog", "", {{0, "seconds", 0, "S", ""}, {1, "scope", 0, nullptr, ""}});
    const char* args[] = {"prog", "--s", "2"};
    std::vector<std::string> operands;
    std::string error;
    EXPECT_EQ(line.Parse(3, args, [](int, const char*) { return std::string(); }, operands, error),
              CommandLine::Outcome::Bad);
    EXPECT_EQ(error, "ambiguous option --s");
}

TEST(CommandLine, HelpListsEveryOptionInOneColumnAndMistakeIsOneLine) {
    // Help text lines up in one column, and continuation lines of a multi-line help start in that
    // same column; -h/--help is listed last.
    EXPECT_EQ(Line().Help(),
              "usage: prog [--count N] [--quiet] [-o OUT] FILE...\n"
              "Does things.\n"
              "\n"
              "  --count N     how many\n"
              "  -q, --quiet   say less\n"
              "  -o OUT        where it goes;\n"
              "                second line\n"
              "  -h, --help    show this help and exit\n");
    // Program name, message and usage are joined into one line.
    EXPECT_EQ(Line().Mistake("no FILE"), "prog: no FILE; usage: prog [--count N] [--quiet] [-o OUT] FILE...\n");
}

}  // namespace
