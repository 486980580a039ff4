/*
 * Builds the text of a map file in memory, one item at a time. Each item starts in NewItem, which
 * asks the innermost entry of the level stack whether a bare line break or a comma is due; the key
 * and the value follow. Opening a container pushes a level and EndLevel pops it, so each Begin
 * call needs its own EndLevel, in nesting order. The color, point, vector, group and array writers
 * are built from these steps, and the text is complete once the outermost container is closed.
 */
#include "Code/DataStructures/MapData/MapTextWriter.h"

#include "Code/DataStructures/MapData/MapThingGroup.h"
#include "Platform/Os/Log.h"

#include <algorithm>

#include <charconv>
#include <cmath>
#include <cstdio>

namespace vel
{
namespace
{

// Three decimals, as "%.3f" in the C locale: std::to_chars never consults the process locale.
// The files have no form for an infinity or a NaN (no reader takes "inf" or "nan"), so such a
// value is written as 0, with a warning, rather than making the whole file unreadable.
void AppendFixed3(std::string& text, float value)
{
    if (!std::isfinite(value))
    {
        VEL_LOG(kLogWarning, "A number that is not finite is written as 0.000");
        value = 0.0f;
    }
    // The longest finite float takes 44 characters: a sign, 39 digits, the point and three
    // decimals. A value is rounded, so 1.23456 is written as 1.235.
    char buffer[64];
    const std::to_chars_result result =
        std::to_chars(buffer, buffer + sizeof(buffer), static_cast<double>(value), std::chars_format::fixed, 3);
    text.append(buffer, result.ptr);
}

void AppendInt(std::string& text, int32_t value)
{
    // The longest value, -2147483648, takes 11 characters, so the conversion cannot run out of
    // room.
    char buffer[16];
    const std::to_chars_result result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    text.append(buffer, result.ptr);
}

}  // namespace

MapTextWriter::MapTextWriter()
{
    // This entry is never popped, so mLevels.back() is valid even before the first container
    // opens.
    mLevels.push_back(Level{true, true});
}

void MapTextWriter::NewItem()
{
    // The outermost container opens the text itself, so it gets no line break before it.
    if (mText.empty())
        return;
    Level& top = mLevels.back();
    if (top.mFirstItem)
    {
        mText += '\n';
        top.mFirstItem = false;
    }
    else
    {
        mText += ",\n";
    }
    mText.append(static_cast<size_t>(mIndent), ' ');
}

void MapTextWriter::WriteKey(const char* name)
{
    if (name == nullptr)
        return;
    mText += '"';
    mText += name;
    mText += "\": ";
}

void MapTextWriter::BeginLevel(const char* name, char bracket, bool isArray)
{
    // The item has to start before the level is pushed: NewItem takes the comma and the indent
    // from the parent level, and the deeper indent counts only for the children.
    NewItem();
    WriteKey(name);
    mText += bracket;
    mLevels.push_back(Level{true, isArray});
    mIndent += 2;
}

void MapTextWriter::BeginObject(const char* name)
{
    BeginLevel(name, '{', false);
}

void MapTextWriter::BeginArray(const char* name)
{
    BeginLevel(name, '[', true);
}

void MapTextWriter::EndLevel()
{
    // The first entry stands for the text itself and is never closed.
    if (mLevels.size() < 2)
        return;
    // The indent shrinks first, so that the closing bracket lines up with the line that opened the
    // level.
    mIndent -= 2;
    Level& top = mLevels.back();
    if (!top.mFirstItem)
    {
        // With the flag set again, NewItem breaks the line without a comma, which would otherwise
        // stand between the last item and the bracket. A level without items skips this and closes
        // as [] or {}.
        top.mFirstItem = true;
        NewItem();
    }
    mText += top.mIsArray ? ']' : '}';
    mLevels.pop_back();
}

void MapTextWriter::WriteBool(const char* name, bool value)
{
    NewItem();
    WriteKey(name);
    mText += value ? "true" : "false";
}

void MapTextWriter::WriteInt(const char* name, int32_t value)
{
    NewItem();
    WriteKey(name);
    AppendInt(mText, value);
}

void MapTextWriter::WriteFloat(const char* name, float value)
{
    NewItem();
    WriteKey(name);
    AppendFixed3(mText, value);
}

void MapTextWriter::WriteString(const char* name, const char* value)
{
    NewItem();
    WriteKey(name);
    const std::string_view text = value != nullptr ? value : "";
    if (text.find('"') == std::string_view::npos)
    {
        mText += '"';
        mText += text;
        mText += '"';
        return;
    }
    // A text with a double quote stands between triple quotes, which the map readers take as it
    // is. Only a text that holds three quotes in a row or ends in one cannot be written so: its
    // quotes become apostrophes.
    if (text.find(R"(""")") == std::string_view::npos && text.back() != '"')
    {
        // For example, say "hi" now is kept whole this way, while say "hi" is not: its last quote
        // would run into the closing three, so it becomes say 'hi' below. The text holds at least
        // one quote here, so back() has a character to look at.
        mText += R"(""")";
        mText += text;
        mText += R"(""")";
        return;
    }
    VEL_LOG(kLogWarning, "A text cannot keep its double quotes in a map file: %.*s", static_cast<int>(text.size()),
            text.data());
    std::string kept(text);
    std::replace(kept.begin(), kept.end(), '"', '\'');
    mText += '"';
    mText += kept;
    mText += '"';
}

void MapTextWriter::WriteName(const char* name, HashGuid value)
{
    WriteString(name, value.c_str());
}

void MapTextWriter::WriteColor(const char* name, Color value)
{
    BeginObject(name);
    WriteInt("R", value.Red());
    WriteInt("G", value.Green());
    WriteInt("B", value.Blue());
    WriteInt("A", value.Alpha());
    EndLevel();
}

void MapTextWriter::WritePoint(const char* name, Vector2 value)
{
    BeginObject(name);
    WriteFloat("X", value.x);
    WriteFloat("Y", value.y);
    EndLevel();
}

void MapTextWriter::WriteVector3(const char* name, Vector3 value)
{
    BeginObject(name);
    WriteFloat("X", value.x);
    WriteFloat("Y", value.y);
    WriteFloat("Z", value.z);
    EndLevel();
}

void MapTextWriter::WriteOptionalBool(const char* name, uint8_t value)
{
    // For any other value the key is left out altogether, so an undecided setting stays distinct
    // from a written false.
    if (value == 1)
        WriteBool(name, false);
    else if (value == 2)
        WriteBool(name, true);
}

void MapTextWriter::WriteGroup(const char* name, const MapThingGroup& group)
{
    const MapThingGroupDef& def = group.mDef;
    BeginObject(name);
    WriteInt("BlendMode", def.mBlendMode);
    WriteArray("ChildGroups", def.mChildGroups);
    WriteName("Id", def.mId);
    WriteInt("NumSelectedAsDraw", def.mNumSelectedAsDraw);
    WriteInt("NumSelectedAsLogic", def.mNumSelectedAsLogic);
    WriteInt("NumThings", def.mNumThings);
    WriteInt("NumThingsFrozen", def.mNumThingsFrozen);
    WriteInt("NumThingsSelectable", def.mNumThingsSelectable);
    WriteInt("NumThingsVisible", def.mNumThingsVisible);
    WriteName("ParentGroup", def.mParentGroup);
    WriteBool("Visible", def.mVisible);
    EndLevel();
}

void MapTextWriter::WriteArray(const char* name, const std::vector<int32_t>& values)
{
    // The elements pass a null name, which makes WriteKey write nothing and leaves bare values
    // between the brackets.
    BeginArray(name);
    for (int32_t value : values)
        WriteInt(nullptr, value);
    EndLevel();
}

void MapTextWriter::WriteArray(const char* name, const std::vector<HashGuid>& values)
{
    BeginArray(name);
    for (HashGuid value : values)
        WriteName(nullptr, value);
    EndLevel();
}

void MapTextWriter::WriteArray(const char* name, const std::vector<MapThingGroup>& values)
{
    BeginArray(name);
    for (const MapThingGroup& value : values)
        WriteGroup(nullptr, value);
    EndLevel();
}

void MapTextWriter::WriteArray(const char* name, const std::vector<Vector2>& values)
{
    BeginArray(name);
    for (Vector2 value : values)
        WritePoint(nullptr, value);
    EndLevel();
}

}  // namespace vel
