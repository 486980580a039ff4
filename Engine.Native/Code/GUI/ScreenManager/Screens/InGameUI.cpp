/*
 * Builds and runs the HUD: subtitles, save indicator, build text, run and biome timers, aim lines
 * with their reticles, and tooltips. The constructor creates the components, loads the layout over
 * them and then shifts them by the window's margins, in that order because the shifts add to the
 * positions the layout gave. Update reads the run's times from Lua, sets the timers' text and
 * opacity and then lets the menu's update animate them. Drawing is split: Draw covers the
 * components not marked as excluded, while DrawSubtitles and DrawAimLines draw their own parts
 * when called.
 */
#include "Code/GUI/ScreenManager/Screens/InGameUI.h"

#include "Code/Audio/AudioManager.h"
#include "Code/CodeVersion.h"
#include "Code/DataStructures/GameDataManager.h"
#include "Code/DataStructures/TextData.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/GUI/GenericComponents/GUIComponentAnimation.h"
#include "Code/GUI/GenericComponents/GUIComponentImage.h"
#include "Code/GUI/GenericComponents/GUIComponentLine.h"
#include "Code/GUI/GenericComponents/GUIComponentTextBox.h"
#include "Code/GUI/ScreenManager/Screens/SubtitleDisplay.h"
#include "Code/Helpers/Localization/Language.h"
#include "Code/Helpers/Resolution.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Script/ScriptManager.h"
#include "Code/World/World.h"
#include "Platform/Os/Log.h"

#include <lua.hpp>

#include <algorithm>
#include <climits>
#include <cmath>

namespace vel
{

namespace
{
// Design-space position before the margins are added; the text is right-justified, so x is where
// it ends.
constexpr float kBuildTextX = 1900.0f;
constexpr float kBuildTextY = 30.0f;
constexpr int32_t kBuildTextFontSize = 22;
constexpr const char* kBuildTextFont = "P22UndergroundSCMedium";
constexpr float kReticleFadeSpeed = 8.0f;
constexpr float kPulseSpeed = 1.0f;
constexpr uint32_t kElapsedPulseColour = 0xFFFF0000u;
constexpr uint32_t kExpiredPulseColour = 0xFFFFFFFFu;
// The colour the biome timer settles back to after either pulse.
constexpr uint32_t kPulseRestColour = 0xFFE9967Au;
constexpr float kElapsedPulseScale = 1.2f;
constexpr float kExpiredPulseScale = 1.4f;

// What the HUD reads of the script global "CurrentRun".
struct RunTimes
{
    // Stays false when there is no Lua state or the global is not a table; the other fields then
    // keep their zero defaults.
    bool mExists = false;
    bool mActiveBiomeTimer = false;
    double mGameplayTime = 0.0;
    double mBiomeTime = 0.0;
};

// Expects the table on top of the stack and leaves the stack as it found it. The type test is
// strict: a missing field, or a string that merely looks like a number, reads as 0.
double ReadNumberField(lua_State* state, const char* key)
{
    lua_getfield(state, -1, key);
    const double value = lua_type(state, -1) == LUA_TNUMBER ? lua_tonumber(state, -1) : 0.0;
    lua_pop(state, 1);
    return value;
}

// Same stack contract as ReadNumberField. Lua's truth rules apply: nil and false give false, and
// anything else, the number 0 included, gives true.
bool ReadBoolField(lua_State* state, const char* key)
{
    lua_getfield(state, -1, key);
    const bool value = lua_toboolean(state, -1) != 0;
    lua_pop(state, 1);
    return value;
}

RunTimes ReadRunTimes()
{
    RunTimes times;
    lua_State* state = ScriptManager::LuaInterface.GetState();
    if (state == nullptr)
        return times;
    lua_getglobal(state, "CurrentRun");
    if (lua_istable(state, -1))
    {
        times.mExists = true;
        times.mGameplayTime = ReadNumberField(state, "GameplayTime");
        times.mActiveBiomeTimer = ReadBoolField(state, "ActiveBiomeTimer");
        times.mBiomeTime = ReadNumberField(state, "BiomeTime");
    }
    // Pops what lua_getglobal pushed, which is one value even when the global does not exist
    // (nil), so the stack is balanced on both paths.
    lua_pop(state, 1);
    return times;
}

// The store's current beta branch: this platform has no store, so none.
std::string GetStoreBetaName()
{
    return std::string();
}

Vector2 Margins()
{
    return Resolution::sDesignOffset;
}

// A text box that follows the language's fonts.
void BindToLanguage(GUIComponent* component)
{
    // Points at the shared current language instead of holding a copy, so a language switch is
    // seen without binding again.
    component->mLanguage = &Language::sCurrent;
}

void SetTextColour(GUIComponentTextBox* text, uint32_t argb)
{
    text->SetTextColor(Color(argb));
}

// No world counts as not paused.
bool IsWorldPaused(const World* world)
{
    return world != nullptr && world->IsPaused();
}

}  // namespace

InGameUI::InGameUI(ScreenManager* manager) : MenuScreen(kType, manager)
{
    VEL_LOG(kLogInfo, "InGameUI Construct");
    // The HUD is never faded as a layer, and while it is the top menu the pad may steer the cursor
    // (the input handler's free-form cursor asks for it by type).
    mFadeAsLayer = false;
    mAllowUnitInput = true;
    mTooltipAnchor = Vector2();
    mTooltipThingId = 0;
    mSubtitlesOnTop = false;
    mTooltipShowTimer = 0.0f;
    mTooltipHideTimer = 0.0f;

    // Creates a named member and decides who draws it. With drawnByOwner true, Draw skips the
    // component and some other call has to draw it; only the biome timer and its backing pass
    // false. The flag is set before the layout is loaded.
    auto add = [this](auto*& member, auto* component, const char* name, uint32_t kind, bool drawnByOwner) {
        AddMemberComponent(member, component, name, kind);
        component->mExcludedFromScreenDraw = drawnByOwner;
    };
    add(mSubtitlesABacking, new GUIComponentAnimation(), "mSubtitlesABacking", TYPE_GUI_ANIMATION, true);
    add(mSubtitlesBBacking, new GUIComponentAnimation(), "mSubtitlesBBacking", TYPE_GUI_ANIMATION, true);
    add(mSubtitlesA, new GUIComponentTextBox(), "mSubtitlesA", TYPE_GUI_TEXT_BOX, true);
    add(mSubtitlesB, new GUIComponentTextBox(), "mSubtitlesB", TYPE_GUI_TEXT_BOX, true);
    add(mSaveAnim, new GUIComponentAnimation(), "mSaveAnim", TYPE_GUI_ANIMATION, true);
    add(mCloudText, new GUIComponentTextBox(), "mCloudText", TYPE_GUI_TEXT_BOX, true);
    add(mSaveText, new GUIComponentTextBox(), "mSaveText", TYPE_GUI_TEXT_BOX, true);
    add(mBuildNumberText, new GUIComponentTextBox(), "mBuildNumberText", TYPE_GUI_TEXT_BOX, true);
    add(mAudioWarningText, new GUIComponentTextBox(), "mAudioWarningText", TYPE_GUI_TEXT_BOX, true);
    add(mElapsedRunTimeText, new GUIComponentTextBox(), "mElapsedRunTimeText", TYPE_GUI_TEXT_BOX, true);
    add(mUseKeyText, new GUIComponentTextBox(), "mUseKeyText", TYPE_GUI_TEXT_BOX, true);
    add(mBiomeTimeBacking, new GUIComponentAnimation(), "mBiomeTimeBacking", TYPE_GUI_ANIMATION, false);
    add(mElapsedBiomeTimeText, new GUIComponentTextBox(), "mElapsedBiomeTimeText", TYPE_GUI_TEXT_BOX, false);
    for (GUIComponent* text :
         {static_cast<GUIComponent*>(mSubtitlesA), static_cast<GUIComponent*>(mSubtitlesB),
          static_cast<GUIComponent*>(mSaveText), static_cast<GUIComponent*>(mCloudText),
          static_cast<GUIComponent*>(mBuildNumberText), static_cast<GUIComponent*>(mAudioWarningText),
          static_cast<GUIComponent*>(mElapsedRunTimeText), static_cast<GUIComponent*>(mUseKeyText),
          static_cast<GUIComponent*>(mBiomeTimeBacking), static_cast<GUIComponent*>(mElapsedBiomeTimeText)})
        BindToLanguage(text);
    // A subtitle stays until the next line replaces it, whatever its scrolling did.
    mSubtitlesA->mLoopAutoScroll = false;
    mSubtitlesB->mLoopAutoScroll = false;

    // The single aim line is registered for lookup but drawn only by the world's pass.
    mAimLine = new GUIComponentLine();
    mAimLine->SetContainer(this);
    mRegistry.Reflect(TYPE_GUI_LINE, "mAimLine", mAimLine);
    mAimLine->mIsInWorldSpace = true;
    mAimLine->mData.Ambient = 0.0f;
    mAimLine->Hide();
    mAimLines.reserve(kNumAimLines);
    mTargetReticles.reserve(kNumAimLines);
    for (size_t i = 0; i < kNumAimLines; ++i)
    {
        // Lines in this pool are not put in the registry, unlike mAimLine, so the destructor has
        // to delete them. The same goes for the reticles created below.
        GUIComponentLine* line = new GUIComponentLine();
        line->SetContainer(this);
        line->mDataName = "AimLine";
        line->mIsInWorldSpace = true;
        line->mData.Ambient = 0.0f;
        line->Hide();
        mAimLines.push_back(line);

        GUIComponentAnimation* reticle = new GUIComponentAnimation();
        reticle->SetContainer(this);
        reticle->mIsInWorldSpace = true;
        reticle->mExcludedFromScreenDraw = true;
        reticle->mData.FadeSpeed = kReticleFadeSpeed;
        mTargetReticles.push_back(reticle);
    }
    // Sizes the tooltip arrays to the full slot count with null entries, so that RefreshTexts and
    // the destructor can index every slot whether or not it was ever filled.
    mTooltipKeys.assign(kNumTooltipSlots, std::string());
    mTooltipBackings.assign(kNumTooltipSlots, nullptr);
    mTooltipHeaders.assign(kNumTooltipSlots, nullptr);
    mTooltipBodies.assign(kNumTooltipSlots, nullptr);

    mLoadDefaultLayout = false;
    LoadFromFile(kScreenFile);
    // The pooled lines are unregistered, so the layout's "AimLine" record is applied to each of
    // them by hand.
    for (ComponentData& record : mScreenData.Components)
        if (record.Name == "AimLine")
            for (GUIComponentLine* line : mAimLines)
                ComponentData::SetupComponent(line, record);
    // The file's record started the spinner's Graphic; it rests until a save restarts it, so that
    // the HUD's appearance shows no "Saving".
    mSaveAnim->CancelAnimation();

    const Vector2 margins = Margins();
    // The layout's positions assume no margins, so the full offset is added once here. With
    // margins of (240, 0) the timers move 480 to the right and the subtitles 240. The build text
    // is left out because its position is set outright below, with the margin already in it: 1900
    // + 480 = 2380.
    MoveMarginComponents(Vector2(2.0f * margins.x, 0.0f), Vector2(margins.x, 2.0f * margins.y), false);

    mBuildNumberText->mData.FontSize = kBuildTextFontSize;
    mBuildNumberText->mData.Font = HashGuid(kBuildTextFont);
    mBuildNumberText->mData.Justification = Justification::RIGHT;
    mBuildNumberText->mData.VerticalJustification = VerticalJustification::CENTER;
    mBuildNumberText->mData.ParseTextMarkup = false;
    mBuildNumberText->mParseMarkup = false;
    mBuildNumberText->SetFont(mBuildNumberText->mData.Font);
    mBuildNumberText->SetPosition(Vector2(kBuildTextX + 2.0f * margins.x, kBuildTextY));
    mBuildNumberText->mOpacity = kBuildTextOpacity;
    // The target matches the opacity, otherwise the component's update would fade the text away
    // from this value.
    mBuildNumberText->mTargetOpacity = kBuildTextOpacity;
    SetTextColour(mBuildNumberText, 0xFFFFFFFFu);
    FillBuildText();

    // The warning is on show only when the audio manager has no studio system. This is decided
    // once, at construction.
    if (AudioManager::HasStudioSystem())
        mAudioWarningText->Hide();
    else
        mAudioWarningText->Show();
}

// Deletes what the screen created outside the registry: the pooled aim lines, the reticles and the
// tooltip components from slot 1 up. Slots never filled hold null, which delete accepts.
InGameUI::~InGameUI()
{
    for (GUIComponentLine* line : mAimLines)
        delete line;
    for (GUIComponentAnimation* reticle : mTargetReticles)
        delete reticle;
    VEL_LOG(kLogInfo, "InGameUI Destroy");
    // Slot 0's components belong to the registry; the other slots' are the screen's own.
    for (size_t slot = 1; slot < kNumTooltipSlots; ++slot)
    {
        delete mTooltipBackings[slot];
        delete mTooltipHeaders[slot];
        delete mTooltipBodies[slot];
    }
}

// Composes the corner text from fixed words, the language code, the build label and the code
// version. With code "en", label "L" and version "123" it reads "live Win Dev [en] L v0.123". The
// bracketed beta name appears only when it is not empty.
void InGameUI::FillBuildText()
{
    std::string text = "live ";
    text += "Win ";
    text += "Dev";
    const std::string beta = GetStoreBetaName();
    if (!beta.empty())
        text += " [" + beta + "]";
    text += " [";
    text += Language::sCurrent.mCode.c_str();
    text += "] ";
    text += ConfigOptions::BuildLabel;
    text += " v0.";
    text += GetCodeVersionString();
    mBuildNumberText->SetText(text.c_str());
}

// Moves components by a relative amount, so calls add up: the constructor passes the whole margin
// once and OnResolutionChanged only the difference. The save indicator combines the two arguments,
// taking x from the timers' shift and y from the subtitles', which puts it at twice the margin
// both ways.
void InGameUI::MoveMarginComponents(Vector2 timers, Vector2 subtitles, bool includeBuildText)
{
    for (GUIComponent* component :
         {static_cast<GUIComponent*>(mElapsedRunTimeText), static_cast<GUIComponent*>(mElapsedBiomeTimeText),
          static_cast<GUIComponent*>(mBiomeTimeBacking)})
        component->MoveBy(timers);
    // The save indicator keeps to the picture's lower right corner, below and right of every
    // menu's buttons, whatever bars the window's shape adds.
    for (GUIComponent* component : {static_cast<GUIComponent*>(mSaveAnim), static_cast<GUIComponent*>(mSaveText),
                                    static_cast<GUIComponent*>(mCloudText)})
        component->MoveBy(Vector2(timers.x, subtitles.y));
    if (includeBuildText)
        mBuildNumberText->MoveBy(timers);
    for (GUIComponent* component :
         {static_cast<GUIComponent*>(mSubtitlesABacking), static_cast<GUIComponent*>(mSubtitlesBBacking),
          static_cast<GUIComponent*>(mSubtitlesA), static_cast<GUIComponent*>(mSubtitlesB)})
        component->MoveBy(subtitles);
}

// Formats seconds as minutes, seconds and hundredths, padding each to two digits. 754.25 gives 12
// minutes and a rest of 34.25, hence "12:34.25"; 5.5 gives "00:05.50". Negative times read as 0,
// and hundredths are cut, not rounded.
std::string InGameUI::FormatTime(float seconds)
{
    // A not-a-number time reads as 0 and a time past a 32-bit minute count is held at it, so the
    // integer conversions below are always defined.
    double t = std::isnan(seconds) ? 0.0 : std::max(0.0, static_cast<double>(seconds));
    t = std::min(t, static_cast<double>(INT32_MAX) * 60.0);
    const int64_t minutes = static_cast<int64_t>(std::floor(t / 60.0));
    const double rest = t - 60.0 * static_cast<double>(minutes);
    // The clamps here and below keep floating-point error in the remainder from producing 60
    // seconds or 100 hundredths.
    const int32_t whole = std::clamp(static_cast<int32_t>(rest), 0, 59);
    const int32_t hundredths = std::clamp(static_cast<int32_t>((rest - whole) * 100.0), 0, 99);
    // Each number through the text box's grouped append, as every number on the HUD is shown.
    std::string text;
    if (minutes < 10)
        text += "0";
    text += GUIComponentTextBox::GroupedNumber(static_cast<uint32_t>(minutes));
    text += ":";
    if (whole < 10)
        text += "0";
    text += GUIComponentTextBox::GroupedNumber(static_cast<uint32_t>(whole));
    text += ".";
    if (hundredths < 10)
        text += "0";
    text += GUIComponentTextBox::GroupedNumber(static_cast<uint32_t>(hundredths));
    return text;
}

void InGameUI::Update(float dt, PlayerManager* players)
{
    World* world = World::Instance();
    // Without a running map, only the build text, the audio warning and the save animation are
    // updated. Timers and subtitles are faded out with a zero duration argument, and the return
    // skips both the Lua read and the menu's update.
    if (world == nullptr || world->mFrameCount == 0)
    {
        mBuildNumberText->Update(dt);
        mAudioWarningText->Update(dt);
        mSaveAnim->Update(dt);
        for (GUIComponent* component :
             {static_cast<GUIComponent*>(mElapsedRunTimeText), static_cast<GUIComponent*>(mElapsedBiomeTimeText),
              static_cast<GUIComponent*>(mBiomeTimeBacking), static_cast<GUIComponent*>(mSubtitlesABacking),
              static_cast<GUIComponent*>(mSubtitlesBBacking), static_cast<GUIComponent*>(mSubtitlesA),
              static_cast<GUIComponent*>(mSubtitlesB)})
            component->FadeOut(0.0f);
        return;
    }

    // Runs before the menu's update further down, so changes to the lines are animated in the same
    // frame.
    SubtitleDisplay::UpdateLines(*this);

    const RunTimes run = ReadRunTimes();
    if (ConfigOptions::ShowGameplayTimer)
    {
        // Setting only the target lets the timer fade out over the following updates. A run whose
        // time is still 0 takes neither branch, so the text and opacity stay as they were.
        if (!run.mExists || ConfigOptions::BlockGameplayTimer)
            mElapsedRunTimeText->SetTargetOpacityZero();
        else if (run.mGameplayTime > 0.0)
        {
            // Held at the HUD's opacity (its target too, so the update's fade does not dim it).
            mElapsedRunTimeText->mOpacity = ConfigOptions::HUDOpacity;
            mElapsedRunTimeText->mTargetOpacity = ConfigOptions::HUDOpacity;
            mElapsedRunTimeText->SetText(FormatTime(static_cast<float>(run.mGameplayTime)).c_str());
        }
    }
    if (run.mExists && run.mActiveBiomeTimer)
    {
        const double biome = std::isnan(run.mBiomeTime) ? 0.0 : std::max(0.0, run.mBiomeTime);
        for (GUIComponent* component :
             {static_cast<GUIComponent*>(mBiomeTimeBacking), static_cast<GUIComponent*>(mElapsedBiomeTimeText)})
        {
            // Opacity and target are written together in each update, so the pair appears at once
            // and follows a change of the HUD opacity setting.
            component->mOpacity = ConfigOptions::HUDOpacity;
            component->mTargetOpacity = ConfigOptions::HUDOpacity;
        }
        mElapsedBiomeTimeText->SetText(FormatTime(static_cast<float>(biome)).c_str());
    }
    else
    {
        mBiomeTimeBacking->SetTargetOpacityZero();
        mElapsedBiomeTimeText->SetTargetOpacityZero();
    }

    // A pause zeroes the time step instead of skipping the updates: components still update but
    // their animations stand still. The hiding below is skipped too, so aim lines on show when the
    // pause began remain visible.
    const bool paused = IsWorldPaused(world);
    if (paused)
        dt = 0.0f;
    MenuScreen::Update(dt, players);
    if (!paused)
    {
        // Aim lines last for one update: they are hidden here, and whoever aims has to show them
        // again before they are drawn.
        mAimLine->Hide();
        for (GUIComponentLine* line : mAimLines)
            line->Hide();
        for (GUIComponentAnimation* reticle : mTargetReticles)
        {
            // Tested before Hide, which would make it true for each reticle. A reticle still
            // hidden from the previous update was not shown again in between, so its target drops
            // to 0 and it fades out; one that was shown keeps its target.
            if (reticle->mIsHidden)
                reticle->mTargetOpacity = 0.0f;
            reticle->Hide();
        }
    }
    // The pools are outside the component list, so they need their own update calls. These use the
    // same time step, zero while paused.
    mAimLine->Update(dt);
    for (GUIComponentLine* line : mAimLines)
        line->Update(dt);
    for (GUIComponentAnimation* reticle : mTargetReticles)
        reticle->Update(dt);
}

// Discards the menu's result and returns false, so the HUD does not report input as handled. The
// tooltip is updated after the menu has processed the input.
bool InGameUI::HandleInput(InputHandler* input, float dt)
{
    MenuScreen::HandleInput(input, dt);
    UpdateTooltip(input, dt);
    return false;
}

void InGameUI::Draw(float)
{
    const World* world = World::Instance();
    if (world == nullptr || world->mFrameCount < 1)
        return;
    // With UI animations switched off, a layout marked HideWithUI is not drawn at all.
    // DrawAimLines applies the same test; DrawSubtitles does not, so subtitles still appear.
    if (!ConfigOptions::ShowUIAnimations && mScreenData.HideWithUI)
        return;
    DrawManager::Begin(DrawManager::sGuiEffect, 1, 0, 0);
    for (GUIComponent* component : mComponents)
        if (!component->mExcludedFromScreenDraw)
            component->Draw();
    DrawManager::End();
}

// Draws both backings before both texts, so neither backing can cover a line. It opens no batch of
// its own, unlike Draw. The line spacing is set again at each call and so follows a language
// switch: 3 for Chinese, Japanese and Korean, 0 otherwise.
void InGameUI::DrawSubtitles()
{
    mSubtitlesABacking->Draw();
    mSubtitlesBBacking->Draw();
    const float spacing = Language::sCurrent.IsCJK() ? 3.0f : 0.0f;
    mSubtitlesA->mData.LineSpacingBottom = spacing;
    mSubtitlesB->mData.LineSpacingBottom = spacing;
    mSubtitlesA->Draw();
    mSubtitlesB->Draw();
}

void InGameUI::DrawAimLines()
{
    if (!ConfigOptions::ShowUIAnimations && mScreenData.HideWithUI)
        return;
    // Lines go first, so that reticles lie on top of them.
    mAimLine->Draw();
    for (GUIComponentLine* line : mAimLines)
        line->Draw();
    for (GUIComponentAnimation* reticle : mTargetReticles)
        reticle->Draw();
}

// Brings the HUD's texts over to a new language. Localized text is looked up again first, then the
// scale is reset, then the font is chosen. The timers skip the look-up because Update writes their
// text from numbers.
void InGameUI::RefreshTexts()
{
    mSaveText->RefreshLocalizedText();
    mSaveText->ResetScale();
    mSaveText->RefreshFontForLanguage();
    // The sound warning is read from the text data by its id and the build text names the
    // language: both follow a switch, as the other texts do.
    mAudioWarningText->RefreshLocalizedText();
    mAudioWarningText->ResetScale();
    FillBuildText();
    // The build text has a fixed font, so that font is set again instead of one being picked for
    // the language.
    mBuildNumberText->SetFont(mBuildNumberText->mData.Font);
    for (GUIComponentTextBox* timer : {mElapsedBiomeTimeText, mElapsedRunTimeText})
    {
        timer->ResetScale();
        timer->RefreshFontForLanguage();
    }
    for (GUIComponent* component : mComponents)
        if (component->mExcludedFromScreenDraw && component->GetComponentType() == TYPE_GUI_TEXT_BOX)
            static_cast<GUIComponentTextBox*>(component)->RefreshFontForLanguage();
    for (size_t slot = 0; slot < kNumTooltipSlots; ++slot)
        for (GUIComponentTextBox* text : {mTooltipHeaders[slot], mTooltipBodies[slot]})
        {
            // Tooltip slots are null until something fills them.
            if (text == nullptr)
                continue;
            text->RefreshLocalizedText();
            text->ResetScale();
            text->RefreshFontForLanguage();
        }
}

// Shifts the HUD by the change in margins; the current margins must already be the new ones when
// this is called. Going from a horizontal margin of 0 to 240 moves the timers and build text by
// 480 and the subtitles by 240; going back moves them by the same amounts the other way. The build
// text is included here because it is not positioned afresh.
void InGameUI::OnResolutionChanged(float previousMarginX, float previousMarginY)
{
    MenuScreen::OnResolutionChanged(previousMarginX, previousMarginY);
    const Vector2 margins = Margins();
    MoveMarginComponents(Vector2(2.0f * (margins.x - previousMarginX), 0.0f),
                         Vector2(margins.x - previousMarginX, 2.0f * (margins.y - previousMarginY)), true);
}

void InGameUI::ResetHud()
{
    // A record without resting values (the -1 defaults) keeps the component's opacity, as the
    // record's set-up does: a negative opacity would only hide the component in a wrong state.
    for (GUIComponent* component : mComponents)
    {
        if (component->mData.FadeOpacity >= 0.0f)
            component->mOpacity = component->mData.FadeOpacity;
        if (component->mData.FadeTarget >= 0.0f)
            component->mTargetOpacity = component->mData.FadeTarget;
    }
    // The pooled lines are not in the component list, so they are reset separately. Width and
    // target both go to 0, so no line grows back by itself.
    for (GUIComponentLine* line : mAimLines)
    {
        line->mWidth = 0.0f;
        line->mWidthTarget = 0.0f;
    }
    // Set after the loop, so the build text ends at its own opacity whatever its record holds.
    mBuildNumberText->mOpacity = kBuildTextOpacity;
    mBuildNumberText->mTargetOpacity = kBuildTextOpacity;
}

// Starts a pulse by jumping the biome timer to the given scale and colour, then setting targets
// for the text's update to ease towards: scale 1 and the resting colour. A call during a pulse
// restarts it from the new values.
void InGameUI::PulseBiomeTimeText(float scale, uint32_t colour)
{
    GUIComponentTextBox* text = mElapsedBiomeTimeText;
    text->mScaleModifier = scale;
    text->mScaleTarget = 1.0f;
    text->mData.ScaleSpeed = kPulseSpeed;
    SetTextColour(text, colour);
    // Extracts one 8-bit channel as a fraction of 255. For the resting colour 0xFFE9967A, shift 16
    // gives 0xE9 = 233, about 0.914; shift 8 gives 150, about 0.588; shift 0 gives 122, about
    // 0.478. Alpha gets no target.
    auto channel = [](int shift) { return static_cast<float>((kPulseRestColour >> shift) & 0xFFu) / 255.0f; };
    text->mData.RedTarget = channel(16);
    text->mData.GreenTarget = channel(8);
    text->mData.BlueTarget = channel(0);
    text->mData.ColorChangeSpeed = kPulseSpeed;
}

// The milder of the two pulses: red, starting at 1.2 times the size.
void InGameUI::PulseElapsedBiomeTimeText()
{
    PulseBiomeTimeText(kElapsedPulseScale, kElapsedPulseColour);
}

// The stronger pulse: white, starting at 1.4 times the size. Both settle to the same size and
// colour.
void InGameUI::PulseExpiredBiomeTimeText()
{
    PulseBiomeTimeText(kExpiredPulseScale, kExpiredPulseColour);
}

}  // namespace vel
