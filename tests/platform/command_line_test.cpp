/*
 * Drives CCommandLine through a made-up tool and compares what it parsed, reported and printed.
 * Options must be declared before Parse, which sorts the words into option values, operands and,
 * when stopping early, an untouched rest. The answering methods print to standard output or
 * standard error and return the exit status, so those tests capture the streams.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/CommandLine.h"

namespace {

// With stopAtOperand set, parsing ends at the first word that is no option, as a tool with command
// words needs.
CCommandLine Tool(bool stopAtOperand = false) {
    CCommandLine line("tool", "usage: tool [--seed N] [--verbose] FILE...\n");
    line.AddValueOption("--seed");
    line.AddValueOption("-o");
    line.AddOption("--verbose");
    if (stopAtOperand) line.StopAtFirstOperand();
    return line;
}

}  // namespace

TEST(CommandLine, OptionsAndOperandsInAnyOrder) {
    CCommandLine line = Tool();
    // A lone "-" counts as an operand, while "-x.png" is taken as the value of -o because that
    // option claims the next word whatever it begins with.
    ASSERT_TRUE(line.Parse({"a", "--seed", "7", "-", "--verbose", "-o", "-x.png", "b", "--seed", "9"}));
    EXPECT_EQ(line.Operands(), (std::vector<std::string>{"a", "-", "b"}));
    EXPECT_EQ(line.Value("--seed"), "9");  // the last one counts
    EXPECT_EQ(line.Value("-o"), "-x.png");  // a value may begin with a dash
    EXPECT_TRUE(line.Has("--verbose"));
    EXPECT_FALSE(line.HelpAsked());
    EXPECT_FALSE(line.VersionAsked());
}

TEST(CommandLine, ErrorsNameTheWord) {
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"a", "--colour", "red"}, "unknown option --colour"},
        {{"-q"}, "unknown option -q"},
        {{"a", "--seed"}, "--seed needs a value"},
    };
    for (const auto& [words, error] : cases) {
        CCommandLine line = Tool();
        EXPECT_FALSE(line.Parse(words)) << error;
        EXPECT_EQ(line.Error(), error);
        // The expected flag is derived from the message: "unknown option -q" starts with "unknown"
        // and gives true, "--seed needs a value" gives false.
        EXPECT_EQ(line.UnknownOption(), error.rfind("unknown", 0) == 0) << error;
    }
}

TEST(CommandLine, HelpAndVersionAnywhere) {
    CCommandLine help = Tool();
    ASSERT_TRUE(help.Parse({"a", "--help"}));
    EXPECT_TRUE(help.HelpAsked());
    CCommandLine version = Tool();
    ASSERT_TRUE(version.Parse({"--version"}));
    EXPECT_TRUE(version.VersionAsked());
    // After a command word too.
    CCommandLine command = Tool(true);
    ASSERT_TRUE(command.Parse({"check", "--help"}));
    EXPECT_TRUE(command.HelpAsked());
}

TEST(CommandLine, StopsAtTheCommandWord) {
    CCommandLine line = Tool(true);
    ASSERT_TRUE(line.Parse({"--seed", "3", "render", "x.kst", "--zoom", "2"}));
    EXPECT_EQ(line.Value("--seed"), "3");
    EXPECT_TRUE(line.Operands().empty());
    // The rest begins with the stopping word itself. The undeclared --zoom raises no error, as it
    // lies behind that word.
    EXPECT_EQ(line.Rest(), (std::vector<std::string>{"render", "x.kst", "--zoom", "2"}));
}

TEST(CommandLine, AnswersInTheUsualForm) {
    const CCommandLine line = Tool();
    testing::internal::CaptureStdout();
    EXPECT_EQ(line.ShowHelp(), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "usage: tool [--seed N] [--verbose] FILE...\n");
    testing::internal::CaptureStdout();
    EXPECT_EQ(line.ShowVersion(), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), std::string("tool ") + kToolVersion + "\n");
    testing::internal::CaptureStderr();
    // With true the whole usage text follows the message; without it a short pointer to --help
    // ends the same line.
    EXPECT_EQ(line.UsageError("unknown option --x", true), 2);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "tool: unknown option --x\nusage: tool [--seed N] [--verbose] FILE...\n");
    testing::internal::CaptureStderr();
    EXPECT_EQ(line.UsageError("no FILE"), 2);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "tool: no FILE (see --help)\n");
}
