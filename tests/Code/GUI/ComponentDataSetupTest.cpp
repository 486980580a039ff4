/*
 * Runs ComponentData::SetupComponent on boxes, text boxes and images, then reads back what the
 * record left in the component. The tests start from NamedRecord and change the fields they are
 * about, so the remaining expectations rest on the record's defaults. Data flows both ways: the
 * component gets its own copy of the record in mData, while attaching to an anchor or being in
 * world space also writes into the caller's record. A second call with the same record can
 * therefore start from different values than the first.
 */
#include "Code/GUI/ComponentData.h"

#include "Code/GUI/GenericComponents/GUIComponentBox.h"
#include "Code/GUI/GenericComponents/GUIComponentImage.h"
#include "Code/GUI/GenericComponents/GUIComponentTextBox.h"
#include "Code/GUI/ScreenComponentHost.h"

#include <gtest/gtest.h>

namespace vel
{
namespace
{

// Fills in by hand the two things that reading an entry from a file would set, HasData and the
// name.
ComponentData NamedRecord(const char* name)
{
    ComponentData record;
    record.HasData = true;
    record.Name = name;
    return record;
}

TEST(ComponentDataSetupTest, TheRecordSetsScaleAngleFadesAndTargetColour)
{
    GUIComponentBox box;
    box.mScaleTarget = 0.7f;
    ComponentData record = NamedRecord("Box");
    record.Angle = 90.0f;
    record.Scale = 2.0f;
    record.FadeOpacity = 0.25f;
    record.FadeTarget = 0.75f;
    record.FadeDelay = 0.3f;
    record.RedTarget = 0.0f;
    record.GreenTarget = 0.0f;
    record.BlueTarget = 0.5f;
    EXPECT_EQ(ComponentData::SetupComponent(&box, record), &box);

    EXPECT_EQ(box.mData.Name, "Box");
    EXPECT_TRUE(box.mData.HasData);
    // The record holds degrees and the component radians: 90 * pi / 180 = 1.5707963.
    EXPECT_FLOAT_EQ(box.mAngle, 1.5707963f);
    EXPECT_EQ(box.mScale, 2.0f);
    EXPECT_EQ(box.mScaleTarget, 0.7f);  // ScaleTarget -1 leaves it
    EXPECT_EQ(box.mOpacity, 0.25f);
    EXPECT_EQ(box.mTargetOpacity, 0.75f);
    EXPECT_EQ(box.mFadeDelay, 0.3f);
    // Channels are scaled by 255 and truncated, so 0.5 gives 127.5 and then 127. Alpha was not
    // given and comes out opaque.
    EXPECT_EQ(box.mColor, Color(0, 0, 127, 255));
    EXPECT_TRUE(box.mIsSetUp);

    // A delay range gives a value inside it instead of FadeDelay.
    record.FadeDelayMin = 0.2f;
    record.FadeDelayMax = 0.5f;
    // The delay is drawn anew on each set-up, so many draws are checked; the upper bound itself is
    // excluded.
    for (int i = 0; i < 50; ++i)
    {
        ComponentData::SetupComponent(&box, record);
        EXPECT_GE(box.mFadeDelay, 0.2f);
        EXPECT_LT(box.mFadeDelay, 0.5f);
    }
}

TEST(ComponentDataSetupTest, PlainBoxesTakeOnlyTheirColoursAndTextBoxesTheirTextToo)
{
    ComponentData record = NamedRecord("Panel");
    record.Red = 0.0f;
    record.TextGreen = 1.0f;
    record.Width = 300.0f;
    GUIComponentBox box;
    GUIComponentTextBox text;
    ComponentData::SetupComponent(&box, record);
    ComponentData::SetupComponent(&text, record);
    // Red was set to 0, while green, blue and alpha keep their default of full strength. The text
    // colour starts from black instead, so TextGreen alone gives pure green.
    const Color colour(0, 255, 255, 255);
    EXPECT_EQ(box.mBorderColor, colour);
    EXPECT_EQ(box.mFillColor, colour);
    EXPECT_EQ(text.mFillColor, colour);
    EXPECT_EQ(text.mTextColor, Color(0, 255, 0, 255));
    // Only Width given: the height stays 0.
    EXPECT_EQ(text.mData.Width, 300.0f);
    EXPECT_EQ(text.mData.Height, 0.0f);

    // Neither given: the text box's own record spans the screen; the record passed in is left.
    ComponentData unsized = NamedRecord("Full");
    GUIComponentTextBox full;
    ComponentData::SetupComponent(&full, unsized);
    EXPECT_EQ(full.mData.Width, 1920.0f);
    EXPECT_EQ(full.mData.Height, 1080.0f);
    EXPECT_EQ(unsized.Width, 0.0f);
    // Spanning the screen is for text boxes; a plain box with no size keeps 0.
    GUIComponentBox plain;
    ComponentData::SetupComponent(&plain, unsized);
    EXPECT_EQ(plain.mData.Width, 0.0f);
}

TEST(ComponentDataSetupTest, AnEmptyFontLeavesTheComponentsFont)
{
    GUIComponentTextBox text;
    text.SetFont(HashGuid::Intern("Default"));
    ComponentData record = NamedRecord("Label");
    // A new record names the debug font, so the id has to be cleared explicitly to get the empty
    // case.
    record.Font = HashGuid();
    ComponentData::SetupComponent(&text, record);
    EXPECT_STREQ(text.mFont.c_str(), "Default");
    record.Font = HashGuid::Intern("Title");
    ComponentData::SetupComponent(&text, record);
    EXPECT_STREQ(text.mFont.c_str(), "Title");
}

TEST(ComponentDataSetupTest, PositionsComeFromTheRecordTheAnchorAndTheOffset)
{
    ScreenComponentHost host;
    auto* anchor = host.Register("mAnchor", new GUIComponentBox());
    auto* label = host.Register("mLabel", new GUIComponentTextBox());
    ComponentData anchorRecord = NamedRecord("Anchor");
    anchorRecord.X = 100.0f;
    anchorRecord.Y = 50.0f;
    anchorRecord.OffsetX = 5.0f;
    // AttachTo looks for the record's name "Anchor", not the registered "mAnchor", so the anchor
    // must be set up before the label that refers to it.
    ComponentData::SetupComponent(anchor, anchorRecord);
    EXPECT_EQ(anchor->GetPosition(), Vector2(105.0f, 50.0f));
    EXPECT_EQ(anchor->mSetUpPosition, Vector2(105.0f, 50.0f));

    // AttachTo writes into the record passed in, not into the component's copy made before.
    ComponentData attached = NamedRecord("Label");
    attached.AttachTo = HashGuid::Intern("Anchor");
    attached.OffsetY = 10.0f;
    ComponentData::SetupComponent(label, attached);
    // The anchor's final position is taken, its own offset included: 100 + 5 = 105. The label's
    // OffsetY is then added on top, 50 + 10 = 60.
    EXPECT_EQ(attached.X, 105.0f);
    EXPECT_EQ(attached.Y, 50.0f);
    EXPECT_EQ(label->mData.X, 0.0f);
    EXPECT_EQ(label->GetPosition(), Vector2(105.0f, 60.0f));
    // The record now carries the X written by the first call, so this time the copy in mData has
    // it too.
    ComponentData::SetupComponent(label, attached);
    EXPECT_EQ(label->mData.X, 105.0f);
    // The set-up position is taken once.
    EXPECT_EQ(label->mSetUpPosition, Vector2(105.0f, 60.0f));

    // An anchor the container does not know leaves X and Y as read.
    ComponentData lost = NamedRecord("Label");
    lost.AttachTo = HashGuid::Intern("Nowhere");
    lost.X = 7.0f;
    ComponentData::SetupComponent(label, lost);
    EXPECT_EQ(lost.X, 7.0f);
    EXPECT_EQ(lost.Y, 0.0f);
    host.mRegistry.Exit();
}

TEST(ComponentDataSetupTest, WorldSpaceBoxesTakeTheirOffsetAsTextOffset)
{
    ComponentData record = NamedRecord("Tag");
    record.OffsetX = 10.0f;
    GUIComponentTextBox world;
    world.mIsInWorldSpace = true;
    ComponentData::SetupComponent(&world, record);
    EXPECT_EQ(record.TextOffsetX, 10.0f);
    EXPECT_EQ(world.mPosition, Vector2(0.0f, 0.0f));

    // A fresh record is needed here, because the first call has already written TextOffsetX into
    // the other one.
    ComponentData screenRecord = NamedRecord("Tag");
    screenRecord.OffsetX = 10.0f;
    GUIComponentTextBox onScreen;
    ComponentData::SetupComponent(&onScreen, screenRecord);
    EXPECT_EQ(screenRecord.TextOffsetX, 0.0f);
    EXPECT_EQ(onScreen.mPosition, Vector2(10.0f, 0.0f));
}

TEST(ComponentDataSetupTest, ImagesTakeColourFlipBitsAndFixedSize)
{
    GUIComponentImage image;
    // Set beforehand to show that the record adds its flip bit and does not clear one already
    // there.
    image.mFlip = GUIComponentImage::kFlipHorizontal;
    ComponentData record = NamedRecord("Picture");
    record.FlipVertical = true;
    record.Green = 0.0f;
    record.Width = 120.7f;
    ComponentData::SetupComponent(&image, record);
    EXPECT_EQ(image.mFlip, GUIComponentImage::kFlipHorizontal | GUIComponentImage::kFlipVertical);
    EXPECT_EQ(image.mImageColor, Color(255, 0, 255, 255));
    EXPECT_EQ(image.mColor, Color(255, 0, 255, 255));
    // The fixed size is a whole number, cut from 120.7 to 120; the height was not given and stays
    // 0.
    EXPECT_EQ(image.mFixedWidth, 120);
    EXPECT_EQ(image.mFixedHeight, 0);
}

}  // namespace
}  // namespace vel
