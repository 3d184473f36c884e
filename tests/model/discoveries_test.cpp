/*
 * Runs two small readers directly on a parser whose text begins just after the opening brace, and
 * checks the values, the messages and where reading stops.
 */
#include "model/Discoveries.h"
#include "scenario/ScenarioFixture.h"

TEST_F(ScenarioTest, BaseVictoryPoints) {
    struct Case {
        const char* text;
        std::array<float, 7> expected;
        const char* message;
        int pending;  // the token left for the caller
    };
    const Case cases[] = {
        {"1, 2 3 } q", {1, 2, 3, 9, 9, 9, 9}, nullptr, TOKEN_NAME},
        {"1 2 3 4 5 6 7 8 }", {1, 2, 3, 4, 5, 6, 7}, "Too many values for basevp", TOKEN_RBRACE},
        {"1 q }", {1, 9, 9, 9, 9, 9, 9}, "basevp: Unexpected field", TOKEN_NAME},
        {"", {9, 9, 9, 9, 9, 9, 9}, "basevp: Unexpected field", TOKEN_EOF},
    };
    for (const Case& c : cases) {
        ClearMessages();
        CBaseVp points;
        // Filled with 9 so that entries the reader never touched differ from entries it set to 0.
        points.values.fill(9);
        auto parser = ParserOn(c.text);
        EXPECT_EQ(points.Read(*parser), 0);
        EXPECT_EQ(points.values, c.expected) << c.text;
        // On success the closing brace is consumed and q comes next. An eighth number is consumed
        // but its brace is left, and an unexpected token stays unread.
        EXPECT_EQ(parser->Lexer().PeekToken().id, c.pending) << c.text;
        EXPECT_EQ(Messages().size(), c.message ? 1u : 0u) << c.text;
        if (c.message) {
            EXPECT_TRUE(Reported(c.message)) << c.text;
        }
    }
    EXPECT_EQ(Written(CBaseVp().ToValue()), "{ 0.000 0.000 0.000 0.000 0.000 0.000 0.000 } ");
}

TEST_F(ScenarioTest, DiscoveryFlagsAreSetOnlyByYes) {
    CDiscoveries discoveries;
    discoveries.SetFlag(1, true);
    discoveries.SetFlag(16, true);
    // Flags 1 and 16 start out set, so both "no" and the number 1 are seen to clear a flag,
    // without any message.
    EXPECT_EQ(discoveries.Read(*ParserOn("america = yes asia = no australia = 1 }")), 0);
    EXPECT_TRUE(discoveries.Flag(0));
    EXPECT_FALSE(discoveries.Flag(1));
    EXPECT_FALSE(discoveries.Flag(16));
    EXPECT_TRUE(Messages().empty());
}
