#pragma once
// The writer of the live editor's map text files: indented JSON built into one text, two spaces per
// open level, one item per line ("key": value), an empty container written as its two brackets on
// one line, and no line break after the last closing bracket. Numbers are written in the C locale
// whatever the process locale is. One writer per file; not shared between threads.
#include "Code/Helpers/Color.h"
#include "Code/Helpers/HashGuid.h"
#include "Code/Helpers/Vector2.h"
#include "Code/Helpers/Vector3.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vel
{

class MapThingGroup;

class MapTextWriter
{
public:
    MapTextWriter();

    // `name` may be null: an array element, or the outermost container.
    void BeginObject(const char* name);
    void BeginArray(const char* name);
    // Closes the innermost level; with items written, the bracket stands on its own line.
    void EndLevel();

    void WriteBool(const char* name, bool value);
    void WriteInt(const char* name, int32_t value);
    void WriteFloat(const char* name, float value);
    void WriteString(const char* name, const char* value);
    void WriteName(const char* name, HashGuid value);
    void WriteColor(const char* name, Color value);
    void WritePoint(const char* name, Vector2 value);
    void WriteVector2(const char* name, Vector2 value) { WritePoint(name, value); }
    void WriteVector3(const char* name, Vector3 value);
    // 1 writes false, 2 true, anything else nothing.
    void WriteOptionalBool(const char* name, uint8_t value);
    // The group's eleven items in file order.
    void WriteGroup(const char* name, const MapThingGroup& group);

    void WriteArray(const char* name, const std::vector<int32_t>& values);
    void WriteArray(const char* name, const std::vector<HashGuid>& values);
    void WriteArray(const char* name, const std::vector<MapThingGroup>& values);
    void WriteArray(const char* name, const std::vector<Vector2>& values);

    const std::string& GetText() const { return mText; }

private:
    struct Level
    {
        bool mFirstItem = true;
        bool mIsArray = true;
    };

    void NewItem();
    void WriteKey(const char* name);
    void BeginLevel(const char* name, char bracket, bool isArray);

    int32_t mIndent = 0;
    std::vector<Level> mLevels;
    std::string mText;
};

}  // namespace vel
