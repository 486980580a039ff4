// The opening yard's healing font in the game program itself, driven by GameRun: walking past it
// or using it unhurt leaves it full; a hurt hero who uses it is healed whole and it runs dry.
#include "tools/GameRun/GameRunTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace vel
{
namespace
{

using GameRunHealingFontTest = test::GameRunScriptTest;

TEST_F(GameRunHealingFontTest, OnlyAHurtHeroWhoUsesTheFontIsHealedAndRunsItDry)
{
    // The font is thing 31, its reach 90. The hero walks west, then north past it at about 80 and
    // on; then he stands beside it and uses it (E), unhurt and then with 40 health left. A handler
    // of the test's own reports every use and keeps the user's script table, where his health is.
    const test::ToolRun run = Run("wait map F_Opening01\n"
                                  "step 30\n"
                                  "lua OnUsed{ function( args ) print( 'used ' .. args.name ) hero = args.UserTable end }\n"
                                  "keydown A\n"
                                  "step 20\n"
                                  "keyup A\n"
                                  "keydown W\n"
                                  "step 75\n"
                                  "keyup W\n"
                                  "lua print( 'walked past: full ' .. tostring( IsUseable( { Id = 31 } ) ) )\n"
                                  "lua Teleport( { Id = GetActiveUnitId( { } ), DestinationId = 31, OffsetX = 60 } )\n"
                                  "step 10\n"
                                  "key E\n"
                                  "step 10\n"
                                  "lua print( 'used unhurt: full ' .. tostring( IsUseable( { Id = 31 } ) ) )\n"
                                  "lua hero.Health = 40\n"
                                  "key E\n"
                                  "step 10\n"
                                  "lua print( 'used hurt: full ' .. tostring( IsUseable( { Id = 31 } ) ) )\n"
                                  "texts\n",
                                  "320x180",
                                  {"-DirectLoadShell=false", "-DirectLoad=F_Opening01", "-DebugRNGSeed=1234"});
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    const size_t walked = run.IndexOf("walked past: full true");
    const size_t unhurt = run.IndexOf("used unhurt: full true");
    const size_t hurt = run.IndexOf("used hurt: full false");
    ASSERT_LT(walked, run.mLines.size()) << run.mOutput;
    ASSERT_LT(unhurt, run.mLines.size()) << run.mOutput;
    ASSERT_LT(hurt, run.mLines.size()) << run.mOutput;
    // Walking past used nothing; each E was one use.
    EXPECT_EQ(run.IndexOf("used HealingFont"), walked + 1) << run.mOutput;
    EXPECT_EQ(run.LinesStartingWith("used HealingFont").size(), 2u) << run.mOutput;
    // Healed whole: his health over him and the amount above it.
    EXPECT_TRUE(Drawn(run, hurt, run.mLines.size(), "100 / 100")) << run.mOutput;
    EXPECT_TRUE(Drawn(run, hurt, run.mLines.size(), "+60")) << run.mOutput;
}

}  // namespace
}  // namespace vel
