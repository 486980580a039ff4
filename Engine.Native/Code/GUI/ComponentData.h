#pragma once
// ComponentData: the definition record of one GUI component as a screen file describes it. One flat
// record holds every look and behaviour setting that any component kind may use; each kind reads
// the keys it knows. A screen definition keeps one record per component entry of its file, and every
// component embeds its own copy, which its screen applies to it after construction.
//
// The record is HasData, Name and the body: the rows of VEL_COMPONENT_DATA_FIELDS, each a member
// named like its data key, with its default. InheritFrom copies the whole body of an earlier record
// of the same screen definition and nothing else. Negative target, opacity and colour values mean
// "not set": setup and drawing leave the component's own value alone.
//
// A record is a plain value (two owned strings, no locks), used on the thread that builds and
// updates the screens.
#include "Code/Audio/SoundCue.h"
#include "Code/DataStructures/ThingEnums.h"
#include "Code/GUI/GamepadSelectionStyle.h"
#include "Code/Helpers/Color.h"
#include "Code/Helpers/HashGuid.h"
#include "Code/Helpers/ReflectionHelper.h"

#include <cfloat>
#include <cstdint>
#include <string>

namespace vel
{

struct ConfigData;
class GUIComponent;
class GUIComponentImage;
class ScreenData;
struct FieldTable;
struct LanguageScaleModifiers;
struct VBF_ReadContext;

// The id of the debug font, the font of every record until its entry names another.
HashGuid DebugFontId();

// FIELD(Key, Type, Default, Reader, Reflection, Reference), in the order of the screen files' key
// tables. Reader is the FieldReader that stores a data value (Custom: ComponentData's own reader);
// Reflection the TypeId under which GetFieldByName offers the key (None: not offered); Reference
// the GameDataType the key names (Count: none).
// clang-format off
#define VEL_COMPONENT_DATA_FIELDS(FIELD) \
    /* Behaviour flags */ \
    FIELD(ScaleWithOwner, bool, false, Bool, Bool, Count) \
    FIELD(OpacityWithOwner, bool, true, Bool, Bool, Count) \
    FIELD(LocationZWithOwner, bool, true, Bool, None, Count) \
    FIELD(ScaleWithZoom, bool, false, Bool, Bool, Count) \
    FIELD(UseLineFading, bool, false, Bool, Bool, Count) \
    FIELD(UseArea, bool, true, Bool, Bool, Count) \
    FIELD(UseTextArea, bool, false, Bool, Bool, Count) \
    FIELD(AddTextArea, bool, true, Bool, Bool, Count) \
    FIELD(UseableWhenFadedOut, bool, false, Bool, Bool, Count) \
    FIELD(SelectedAnimationIsOverlay, bool, true, Bool, Bool, Count) \
    FIELD(SelectedAnimationOnlyIfAnimFinished, bool, false, Bool, Bool, Count) \
    FIELD(ForceSelectOnClick, bool, false, Bool, Bool, Count) \
    FIELD(ForceDeselectOnClick, bool, false, Bool, Bool, Count) \
    FIELD(SwallowClicks, bool, false, Bool, Bool, Count) \
    FIELD(FreeFormSelectable, bool, true, Bool, Bool, Count) \
    FIELD(UseEmphasizedFont, bool, false, Bool, Bool, Count) \
    FIELD(BlockEmphasizedFont, bool, false, Bool, Bool, Count) \
    FIELD(Graft, bool, false, Bool, Bool, Count) \
    FIELD(RemoveFormattingOnDisable, bool, false, Bool, Bool, Count) \
    FIELD(AddColor, bool, false, Bool, Bool, Count) \
    FIELD(ScrollWithSelection, bool, false, Bool, Bool, Count) \
    FIELD(FlipHorizontal, bool, false, Bool, Bool, Count) \
    FIELD(FlipVertical, bool, false, Bool, Bool, Count) \
    FIELD(FlashText, bool, true, Bool, Bool, Count) \
    FIELD(SelectOnMouseOver, bool, true, Bool, Bool, Count) \
    FIELD(DeselectOnMouseOff, bool, true, Bool, Bool, Count) \
    FIELD(SelectOnClick, bool, false, Bool, Bool, Count) \
    FIELD(AutoActivateWithGamepad, bool, false, Bool, None, Count) \
    FIELD(CauseCursorOcclusion, bool, false, Bool, Bool, Count) \
    FIELD(UseInteractCursor, bool, true, Bool, Bool, Count) \
    FIELD(PaneCursorScroll, bool, false, Bool, Bool, Count) \
    FIELD(MouseWheelScroll, bool, true, Bool, Bool, Count) \
    FIELD(AllowWrapping, bool, false, Bool, Bool, Count) \
    FIELD(ParseTextMarkup, bool, true, Bool, Bool, Count) \
    FIELD(IgnoreFormatters, bool, false, Bool, Bool, Count) \
    FIELD(SpoilerBlock, bool, false, Bool, Bool, Count) \
    /* Placement and scale */ \
    FIELD(X, float, 0.0f, Float, Float, Count) \
    FIELD(Y, float, 0.0f, Float, Float, Count) \
    FIELD(AttachTo, HashGuid, HashGuid(), IdOrNull, StringId, Count) \
    FIELD(OffsetX, float, 0.0f, Float, Float, Count) \
    FIELD(OffsetY, float, 0.0f, Float, Float, Count) \
    FIELD(MinX, float, FLT_MIN, Float, Float, Count) \
    FIELD(MaxX, float, FLT_MAX, Float, Float, Count) \
    FIELD(MinY, float, FLT_MIN, Float, Float, Count) \
    FIELD(MaxY, float, FLT_MAX, Float, Float, Count) \
    FIELD(Angle, float, 0.0f, Float, Float, Count) \
    FIELD(Scale, float, 1.0f, Float, Float, Count) \
    FIELD(ScaleTarget, float, -1.0f, Float, Float, Count) \
    FIELD(TextScale, float, 1.0f, Float, Float, Count) \
    FIELD(TextSymbolScale, float, 1.0f, Float, Float, Count) \
    FIELD(FontSize, int32_t, 0, Int32, Int32, Count) \
    /* Per-language text scale */ \
    FIELD(LangCnScaleModifier, float, 1.0f, Float, Float, Count) \
    FIELD(LangKoScaleModifier, float, 1.0f, Float, Float, Count) \
    FIELD(LangJaScaleModifier, float, 1.0f, Float, Float, Count) \
    FIELD(LangFrScaleModifier, float, 1.0f, Float, Float, Count) \
    FIELD(LangItScaleModifier, float, 1.0f, Float, Float, Count) \
    FIELD(LangDeScaleModifier, float, 1.0f, Float, Float, Count) \
    FIELD(LangEsScaleModifier, float, 1.0f, Float, Float, Count) \
    FIELD(LangPlScaleModifier, float, 1.0f, Float, Float, Count) \
    FIELD(LangPtBrScaleModifier, float, 1.0f, Float, Float, Count) \
    FIELD(LangRuScaleModifier, float, 1.0f, Float, Float, Count) \
    FIELD(NonEnglishScaleModifier, float, 1.0f, Float, Float, Count) \
    FIELD(NonEnglishFont, HashGuid, HashGuid(), IdOrNull, StringId, Count) \
    /* Offsets, tooltip and size */ \
    FIELD(TextOffsetX, float, 0.0f, Float, Float, Count) \
    FIELD(TextOffsetY, float, 0.0f, Float, Float, Count) \
    FIELD(HighlightOffsetX, float, 0.0f, Float, Float, Count) \
    FIELD(HighlightOffsetY, float, 0.0f, Float, Float, Count) \
    FIELD(TooltipId, HashGuid, HashGuid(), IdOrNull, StringId, Count) \
    FIELD(TooltipOffsetX, float, 0.0f, Float, Float, Count) \
    FIELD(TooltipOffsetY, float, 0.0f, Float, Float, Count) \
    FIELD(ScaleX, float, 1.0f, Float, Float, Count) \
    FIELD(ScaleY, float, 1.0f, Float, Float, Count) \
    FIELD(Width, float, 0.0f, Float, Float, Count) \
    FIELD(Height, float, 0.0f, Float, Float, Count) \
    FIELD(UseScissoring, bool, false, Bool, Bool, Count) \
    FIELD(DynamicLineScaleWidth, float, 0.0f, Float, Float, Count) \
    FIELD(AreaOffsetX, int32_t, 0, Int32, Int32, Count) \
    FIELD(AreaOffsetY, int32_t, 0, Int32, Int32, Count) \
    /* Graphics and animations */ \
    FIELD(Graphic, HashGuid, HashGuid(), Path, StringId, Count) \
    FIELD(SelectedGraphic, HashGuid, HashGuid(), Path, StringId, Count) \
    FIELD(AlternateGraphic, HashGuid, HashGuid(), Path, StringId, Count) \
    FIELD(SelectedOnAnimation, HashGuid, HashGuid(), Id, StringId, Count) \
    FIELD(SelectedOffAnimation, HashGuid, HashGuid(), Id, StringId, Count) \
    FIELD(PressAnimation, HashGuid, HashGuid(), Id, StringId, Count) \
    FIELD(DisabledAnimation, HashGuid, HashGuid(), Id, StringId, Count) \
    FIELD(UnderCursorOnAnimation, HashGuid, HashGuid(), Id, StringId, Count) \
    FIELD(UnderCursorOffAnimation, HashGuid, HashGuid(), Id, StringId, Count) \
    FIELD(FadeOutAnimation, HashGuid, HashGuid(), Id, StringId, Count) \
    FIELD(DisabledFadeOutAnimation, HashGuid, HashGuid(), Id, StringId, Count) \
    FIELD(TopFadeOutAnimation, HashGuid, HashGuid(), Id, StringId, Count) \
    FIELD(TopAnimation, HashGuid, HashGuid(), Id, StringId, Count) \
    FIELD(SelectedOnTopAnimation, HashGuid, HashGuid(), Id, StringId, Count) \
    FIELD(SelectedOffTopAnimation, HashGuid, HashGuid(), Id, StringId, Count) \
    FIELD(PressTopAnimation, HashGuid, HashGuid(), Id, StringId, Count) \
    FIELD(DisabledTopAnimation, HashGuid, HashGuid(), Id, StringId, Count) \
    FIELD(FreeFormSearchSuccessDistanceStep, float, 0.0f, Float, Float, Count) \
    FIELD(FreeFormSelectOffsetX, float, 0.0f, Float, Float, Count) \
    FIELD(FreeFormSelectOffsetY, float, 0.0f, Float, Float, Count) \
    FIELD(GamepadSelectionStyle, ::vel::GamepadSelectionStyle, ::vel::GamepadSelectionStyle::None, Custom, Enum8, Count) \
    FIELD(BackGraphic, HashGuid, HashGuid(), Path, StringId, Count) \
    FIELD(FrontGraphic, HashGuid, HashGuid(), Path, StringId, Count) \
    FIELD(FillGraphic, HashGuid, HashGuid(), Path, StringId, Count) \
    FIELD(ContainerGraphic, HashGuid, HashGuid(), Path, StringId, Count) \
    /* Text and font */ \
    FIELD(DisplayNameId, HashGuid, HashGuid(), IdOrNull, StringId, Count) \
    FIELD(DescriptionId, HashGuid, HashGuid(), IdOrNull, StringId, Count) \
    FIELD(AlternateDisplayNameId, HashGuid, HashGuid(), IdOrNull, StringId, Count) \
    FIELD(HelpTextId, HashGuid, HashGuid(), IdOrNull, StringId, Count) \
    FIELD(AlternateHelpTextId, HashGuid, HashGuid(), IdOrNull, StringId, Count) \
    FIELD(Font, HashGuid, DebugFontId(), IdOrNull, StringId, Count) \
    FIELD(VariableAutoFormat, std::string, std::string(), Custom, String, Count) \
    FIELD(SelectionFormat, std::string, std::string(), Custom, String, Count) \
    FIELD(Justification, ::vel::Justification, ::vel::Justification::CENTER, Custom, Enum8, Count) \
    FIELD(VerticalJustification, ::vel::VerticalJustification, ::vel::VerticalJustification::CENTER, Custom, Enum8, Count) \
    FIELD(TextJustification, ::vel::Justification, ::vel::Justification::UNKNOWN, Custom, Enum8, Count) \
    /* Colours */ \
    FIELD(Red, float, 1.0f, Float, Float, Count) \
    FIELD(Green, float, 1.0f, Float, Float, Count) \
    FIELD(Blue, float, 1.0f, Float, Float, Count) \
    FIELD(Alpha, float, 1.0f, Float, Float, Count) \
    FIELD(RedTarget, float, -1.0f, Float, Float, Count) \
    FIELD(GreenTarget, float, -1.0f, Float, Float, Count) \
    FIELD(BlueTarget, float, -1.0f, Float, Float, Count) \
    FIELD(SelectedRed, float, -1.0f, Float, Float, Count) \
    FIELD(SelectedGreen, float, -1.0f, Float, Float, Count) \
    FIELD(SelectedBlue, float, -1.0f, Float, Float, Count) \
    FIELD(SelectedAlpha, float, -1.0f, Float, Float, Count) \
    FIELD(TextRed, float, 0.0f, Float, Float, Count) \
    FIELD(TextGreen, float, 0.0f, Float, Float, Count) \
    FIELD(TextBlue, float, 0.0f, Float, Float, Count) \
    FIELD(TextAlpha, float, 1.0f, Float, Float, Count) \
    FIELD(TextOutlineRed, float, -1.0f, Float, Float, Count) \
    FIELD(TextOutlineGreen, float, -1.0f, Float, Float, Count) \
    FIELD(TextOutlineBlue, float, -1.0f, Float, Float, Count) \
    FIELD(SelectedTextRed, float, -1.0f, Float, Float, Count) \
    FIELD(SelectedTextGreen, float, -1.0f, Float, Float, Count) \
    FIELD(SelectedTextBlue, float, -1.0f, Float, Float, Count) \
    FIELD(SelectedTextAlpha, float, 1.0f, Float, Float, Count) \
    FIELD(SelectedScale, float, 0.0f, Float, Float, Count) \
    FIELD(SelectedTextScale, float, -1.0f, Float, Float, Count) \
    FIELD(DisabledTextRed, float, -1.0f, Float, Float, Count) \
    FIELD(DisabledTextGreen, float, -1.0f, Float, Float, Count) \
    FIELD(DisabledTextBlue, float, -1.0f, Float, Float, Count) \
    FIELD(DisabledTextAlpha, float, 1.0f, Float, Float, Count) \
    FIELD(OutlineThickness, float, 0.0f, Float, Float, Count) \
    /* Spacing, scrolling and values */ \
    FIELD(LineSpacingTop, float, 0.0f, Float, Float, Count) \
    FIELD(LineSpacingBottom, float, 0.0f, Float, Float, Count) \
    FIELD(LineSpacingLeft, float, 0.0f, Float, Float, Count) \
    FIELD(LineSpacingRight, float, 0.0f, Float, Float, Count) \
    FIELD(Spacing, float, 100.0f, Float, Float, Count) \
    FIELD(SpacingX, float, 0.0f, Float, Float, Count) \
    FIELD(SpacingY, float, 0.0f, Float, Float, Count) \
    FIELD(ScrollSpeed, float, 200.0f, Float, Float, Count) \
    FIELD(MouseWheelScrollSpeed, float, 0.3f, Float, Float, Count) \
    FIELD(AutoScrollDelay, float, 0.0f, Float, Float, Count) \
    FIELD(AutoScrollSpeed, float, 0.0f, Float, Float, Count) \
    FIELD(MinValue, float, 0.0f, Float, Float, Count) \
    FIELD(MaxValue, float, 0.0f, Float, Float, Count) \
    FIELD(LeftMargin, float, 0.0f, Float, Float, Count) \
    FIELD(TopMargin, float, 0.0f, Float, Float, Count) \
    /* Sounds */ \
    FIELD(MouseOverSound, SoundCue, SoundCue::kEmptyCue, SoundCue, SoundCue, Sound) \
    FIELD(SelectionSound, SoundCue, SoundCue::kEmptyCue, SoundCue, SoundCue, Sound) \
    FIELD(UnselectedSound, SoundCue, SoundCue::kEmptyCue, SoundCue, SoundCue, Sound) \
    FIELD(PressSound, SoundCue, SoundCue::kEmptyCue, SoundCue, SoundCue, Sound) \
    FIELD(DisabledPressSound, SoundCue, SoundCue::kEmptyCue, SoundCue, SoundCue, Sound) \
    FIELD(ActionSound, SoundCue, SoundCue::kEmptyCue, SoundCue, SoundCue, Sound) \
    FIELD(ToggleOnSound, SoundCue, SoundCue::kEmptyCue, SoundCue, SoundCue, Sound) \
    FIELD(ToggleOffSound, SoundCue, SoundCue::kEmptyCue, SoundCue, SoundCue, Sound) \
    FIELD(FadeInSound, SoundCue, SoundCue::kEmptyCue, SoundCue, SoundCue, Sound) \
    FIELD(StopSoundOnMouseOffDuration, float, 0.0f, Float, Float, Count) \
    /* Fading and motion */ \
    FIELD(FadeOpacity, float, -1.0f, Float, Float, Count) \
    FIELD(FadeTarget, float, -1.0f, Float, Float, Count) \
    FIELD(FadeSpeed, float, 4.0f, Float, Float, Count) \
    FIELD(FadeDelay, float, 0.0f, Float, Float, Count) \
    FIELD(FadeDelayMin, float, 0.0f, Float, Float, Count) \
    FIELD(FadeDelayMax, float, 0.0f, Float, Float, Count) \
    FIELD(FadeOutDelay, float, 0.0f, Float, Float, Count) \
    FIELD(TextFadeTarget, float, -1.0f, Float, Float, Count) \
    FIELD(ScaleSpeed, float, 4.0f, Float, Float, Count) \
    FIELD(PulseMin, float, 0.0f, Float, Float, Count) \
    FIELD(PulseMax, float, 0.0f, Float, Float, Count) \
    FIELD(PulseSpeed, float, 0.0f, Float, Float, Count) \
    FIELD(MoveSpeed, float, 400.0f, Float, Float, Count) \
    FIELD(MoveEaseIn, float, 0.0f, Float, Float, Count) \
    FIELD(MoveEaseOut, float, 0.0f, Float, Float, Count) \
    FIELD(ShakeSpeed, float, 0.0f, Float, Float, Count) \
    FIELD(ShakeDistance, float, 0.0f, Float, Float, Count) \
    FIELD(ShakeDuration, float, 0.0f, Float, Float, Count) \
    FIELD(ShakeFalloffSpeed, float, 0.0f, Float, Float, Count) \
    FIELD(ColorChangeSpeed, float, 4.0f, Float, Float, Count) \
    FIELD(WidthChangeSpeed, float, 0.0f, Float, Float, Count) \
    FIELD(Acceleration, float, 0.0f, Float, Float, Count) \
    FIELD(Deceleration, float, 0.0f, Float, Float, Count) \
    FIELD(Ambient, float, 1.0f, Float, Float, Count) \
    /* Flash, shadow, mouse and character reveal */ \
    FIELD(FlashSpeed, float, 2.0f, Float, Float, Count) \
    FIELD(FlashMin, float, 0.3f, Float, Float, Count) \
    FIELD(FlashMax, float, 0.8f, Float, Float, Count) \
    FIELD(FlashRed, float, 1.0f, Float, Float, Count) \
    FIELD(FlashGreen, float, 1.0f, Float, Float, Count) \
    FIELD(FlashBlue, float, 1.0f, Float, Float, Count) \
    FIELD(ShadowBlur, float, 0.0f, Float, Float, Count) \
    FIELD(ShadowOffsetX, float, 0.0f, Float, Float, Count) \
    FIELD(ShadowOffsetY, float, 0.0f, Float, Float, Count) \
    FIELD(ShadowRed, float, 0.0f, Float, Float, Count) \
    FIELD(ShadowGreen, float, 0.0f, Float, Float, Count) \
    FIELD(ShadowBlue, float, 0.0f, Float, Float, Count) \
    FIELD(ShadowAlpha, float, 0.0f, Float, Float, Count) \
    FIELD(MarqueeSpeed, float, 0.0f, Float, Float, Count) \
    FIELD(MouseGraphicHover, HashGuid, HashGuid(), Path, StringId, Count) \
    FIELD(MouseHelpTextId, HashGuid, HashGuid(), IdOrNull, StringId, Count) \
    FIELD(MouseAlternateHelpTextId, HashGuid, HashGuid(), IdOrNull, StringId, Count) \
    FIELD(MaxCursorRadius, int32_t, -1, Int32, Int32, Count) \
    FIELD(CharacterFadeTime, float, 0.0f, Float, Float, Count) \
    FIELD(CharacterFadeInterval, float, 0.0f, Float, Float, Count) \
    FIELD(PeriodFadeInterval, float, 0.0f, Float, Float, Count) \
    FIELD(ColonFadeInterval, float, 0.0f, Float, Float, Count) \
    FIELD(RepeatPeriodFadeInterval, float, 0.0f, Float, Float, Count) \
    FIELD(CommaFadeInterval, float, 0.0f, Float, Float, Count) \
    FIELD(QuestionFadeInterval, float, 0.0f, Float, Float, Count) \
    FIELD(ExclamationFadeInterval, float, 0.0f, Float, Float, Count) \
    FIELD(CharacterIntervalMultiplier, float, 1.0f, Float, Float, Count) \
    FIELD(CharacterFadeColorLag, float, 0.0f, Float, Float, Count) \
    FIELD(CharacterFadeRed, float, -1.0f, Float, Float, Count) \
    FIELD(CharacterFadeGreen, float, -1.0f, Float, Float, Count) \
    FIELD(CharacterFadeBlue, float, -1.0f, Float, Float, Count)
// clang-format on

#define VEL_COMPONENT_DATA_MEMBER(key, type, defaultValue, reader, reflection, reference) type key = defaultValue;

// The body of a record: what InheritFrom copies.
struct ComponentDataBody
{
    VEL_COMPONENT_DATA_FIELDS(VEL_COMPONENT_DATA_MEMBER)
};

class ComponentData : public ComponentDataBody
{
public:
    ComponentData() = default;

    // Back to a new record: HasData false, Name empty, every body field at its default.
    void Reset();

    // Applies InheritFrom (wherever it stands in the entry) from `screen`'s records, then reads the
    // entry's fields over it. A parent that `screen` does not hold (yet) is reported ("false") and
    // the entry reads its own keys over the defaults. HasData and Name are never read from the
    // entry.
    void Read(ConfigData* data, int32_t node, const ScreenData* screen);
    // Reads every entry of the object `node` into its field, in file order, and answers how many
    // entries the object has. Each entry's line becomes the readers' current line; an entry without
    // a key is reported ("Invalid property found"), an unknown key too ("Unknown ComponentData
    // attribute: %s"): both are skipped.
    int32_t ReadFields(ConfigData* data, int32_t node);

    // The key `name` (exact text, letter case counts): its type, address and reference bytes.
    // "Name" answers the record's name; InheritFrom, Material, the keys not reflected and every
    // other name answer type None without an address.
    PropertyInfo GetFieldByName(const char* name);
    // Sets Justification, VerticalJustification, TextJustification or GamepadSelectionStyle from
    // its text, letter case ignored; a text naming no value is reported ("Unknown ThingData enum
    // value: %s", or ScreenData's) and sets 0. True for those four names whatever the text.
    bool SetEnumFieldByName(const char* name, const char* text);

    // TextJustification, or Justification while TextJustification is UNKNOWN.
    ::vel::Justification GetTextJustification() const;

    // The colours of the channel groups, each channel clamped to [0, 1], times 255, truncated.
    Color GetColor() const;
    // Alpha 1 (255) while SelectedAlpha is negative.
    Color GetSelectedColor() const;
    Color GetTargetColor() const;  // alpha 1
    Color GetTextColor() const;
    Color GetFlashColor() const;  // alpha 1

    // The record's per-language text scale factors.
    LanguageScaleModifiers GetScaleModifiers() const;
    // The text scale factor for `language` (1 for English and languages without a factor).
    float GetScaleModifier(HashGuid language) const;

    // --- Applying a record to a live component (ComponentDataSetup.cpp) ---

    // Gives `component` its look from `record`: the record is copied into the component, then the
    // graphic, position, font, text, scale, angle, fades and the kind's own settings follow, read
    // from `record` (which may be a screen definition's record rather than the component's copy:
    // the position step writes X, Y and the text offsets into it). Steps that must happen once
    // (the set-up position) run only on the first application. Returns the component.
    static GUIComponent* SetupComponent(GUIComponent* component, ComponentData& record);
    // Graphic: an image's texture (glyph-translated), an animation component's animation.
    static void SetupGraphic(GUIComponent* component, const ComponentData& record);
    // AttachTo (the named component's X/Y plus its offsets into the record's X/Y), X/Y, the offset
    // (text offsets for boxes in world space), and the set-up position on the first application.
    static void SetupPosition(GUIComponent* component, ComponentData& record);
    // Font (or its emphasis font), then NonEnglishFont outside English, for boxes, text boxes and
    // buttons.
    static void SetupFont(GUIComponent* component, const ComponentData& record);
    // The display name, description or help text of the record's text ids.
    static void SetupText(GUIComponent* component, const ComponentData& record);
    // The image's colours: the record's colour as both box colours and as the tint.
    static void SetupImageColor(GUIComponentImage* image, const ComponentData& record);

    // The table of the body's keys (names, readers, reflection), for dumps and tools.
    static const FieldTable& GetFieldTable();

    bool HasData = false;
    std::string Name;
};

// The generic list reader meeting a record as its element type: records are read only through
// ComponentData::Read, so each element is reported ("false") and keeps its defaults.
void VBF_Deserialize(const VBF_ReadContext& context, int32_t location, ComponentData& record);

}  // namespace vel
