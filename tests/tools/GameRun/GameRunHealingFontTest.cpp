// The opening yard's healing font in the game program itself, driven by GameRun: walking past it
// or pressing Use at it unhurt leaves it full; once the hero is hurt he can use it, is healed
// whole and it runs dry.
#include "Support/Pattern.h"
#include "tools/GameRun/GameRunTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vel
{
namespace
{

using GameRunHealingFontTest = test::GameRunScriptTest;

TEST_F(GameRunHealingFontTest, OnlyAHurtHeroWhoUsesTheFontIsHealedAndRunsItDry)
{
    // The font is thing 31, its reach 90. The hero walks west, then north past it at about 80 and
    // on; then he stands beside it and presses Use (E) unhurt, is hurt by 60 (the font is his use
    // target from the next step on), presses Use again and is hurt once more. A handler of the
    // test's own reports every use.
    const std::string useable = "print( 'useable ' .. tostring( IsUseable( { Id = 31 } ) ) )";
    const std::string hurt = "DemoCombat.Damage( DemoCombat.Things[GetActiveUnitId( { } )], 60 )";
    const test::ToolRun run = Run("wait map F_Opening01\n"
                                  "step 30\n"
                                  "lua OnUsed{ function( args ) print( 'used ' .. args.name ) end }\n"
                                  "keydown A\n"
                                  "step 20\n"
                                  "keyup A\n"
                                  "keydown W\n"
                                  "step 75\n"
                                  "keyup W\n"
                                  "lua print( 'walked past' ) " +
                                      useable +
                                      "\n"
                                      "lua Teleport( { Id = GetActiveUnitId( { } ), DestinationId = 31, OffsetX = 60 } )\n"
                                      "step 10\n"
                                      "key E\n"
                                      "step 10\n"
                                      "lua print( 'pressed unhurt' ) " +
                                      useable +
                                      "\n"
                                      "lua " +
                                      hurt + " print( 'hurt' ) " + useable +
                                      "\n"
                                      "step 5\n"
                                      "key E\n"
                                      "step 10\n"
                                      "lua print( 'pressed hurt' ) " +
                                      useable +
                                      "\n"
                                      "texts\n"
                                      "lua " +
                                      hurt + " print( 'hurt again' ) " + useable + "\n",
                                  "320x180", {"-DirectLoadShell=false", "-DirectLoad=F_Opening01", "-DebugRNGSeed=1234"});
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    // The steps in order, each with whether the font could be used after it, and the one use.
    std::vector<std::string> steps;
    for (const std::string& line : run.mLines)
    {
        if (line.starts_with("walked past") || line.starts_with("pressed ") || line.starts_with("hurt") ||
            line.starts_with("useable ") || line.starts_with("used "))
            steps.push_back(line);
    }
    const std::vector<std::string> expected = {"walked past",  "useable false", "pressed unhurt",   "useable false",
                                               "hurt",         "useable true",  "used HealingFont", "pressed hurt",
                                               "useable false", "hurt again",   "useable false"};
    EXPECT_EQ(steps, expected) << run.mOutput;
    // Healed whole: his health over him and the amount above it, the 60 and whatever the yard's
    // enemies took meanwhile.
    const size_t healed = run.IndexOf("pressed hurt");
    EXPECT_TRUE(Drawn(run, healed, run.mLines.size(), "100 / 100")) << run.mOutput;
    int amount = 0;
    for (size_t i = healed; i < run.mLines.size(); ++i)
    {
        const std::vector<std::string> groups = test::Pattern("text .* «\\+([0-9]+)»").Match(run.mLines[i]);
        if (!groups.empty())
            amount = std::stoi(groups[1]);
    }
    EXPECT_GE(amount, 60) << run.mOutput;
}

}  // namespace
}  // namespace vel
