#pragma once
// GameData: the base of every data record read from the game's SJSON data files (units, weapons,
// projectiles, obstacles, animations, texts, effects, move-AI, bloom and colour-grading settings).
// It holds the three fields every record has and the virtual queries through which generic code
// reaches what only some records have. Records are created by their readers with the tagged
// allocator and destroyed through the virtual destructor (GameDataManager::Release).
//
// By-name lookups ("reflection") answer a PropertyInfo; each record class's own lookup ends in
// GameData::GetFieldByName, which knows the three base fields. Names compare exactly.
#include "Code/DataStructures/GameDataType.h"
#include "Code/Helpers/HashGuid.h"
#include "Code/Helpers/ReflectionHelper.h"

#include <cstdint>
#include <string>

namespace vel
{

class ThingData;
struct FieldNameKey;
struct FieldTable;
struct LifeData;
struct VBF_ReadContext;

class GameData
{
public:
    GameData() = default;
    GameData(const GameData&) = default;
    GameData& operator=(const GameData&) = default;
    virtual ~GameData() = default;

    // The name of the record's main animation: its thing block's "Graphic", empty without one.
    virtual HashGuid GetGraphic() const;
    virtual ThingData* GetThingData() const { return nullptr; }
    virtual LifeData* GetLifeData() const { return nullptr; }
    // A label for debug output built from the name; " Name" by default.
    virtual std::string GetDebugName() const;
    // The kind under which the registry files the record's source location.
    virtual GameDataType GetType() const { return GameDataType::Unknown; }

    // "Name", "Organization" and "InheritFrom" (StringId fields, no references); anything else
    // gives the default PropertyInfo (None, no address).
    PropertyInfo GetFieldByName(const char* name);
    PropertyInfo GetFieldByName(const FieldNameKey& name);

    HashGuid mName;          // data key "Name"; the registry's key
    HashGuid mOrganization;  // the interned path of the file the record came from
    HashGuid mInheritFrom;   // data key "InheritFrom": the record of the same kind it starts from

protected:
    // The lookup of a record kind with a field table: the row of `name` in `table` (the fields at
    // `fields`), else GetFieldByName's answer for the base fields.
    PropertyInfo GetTableFieldByName(const FieldTable& table, void* fields, const char* name);
};

// The kind whose name equals `name` ("Count" included); Unknown for any other text and for null.
// Without `caseSensitive` ASCII letters compare regardless of case.
GameDataType GameDataTypeFromName(const char* name, bool caseSensitive = false);

// The field reader of kind-valued fields: a STRING value names the kind in any letter case (an
// unknown name stores Unknown); other values leave the field.
void VBF_Deserialize(const VBF_ReadContext& context, int32_t location, GameDataType& type);

}  // namespace vel
