/*
 * Checks how a material's ambient value is found, by preset name or from a parsed data field. The
 * field tests seed the result with a start value, so that a read that changes nothing can be told
 * from one that writes 0. The presets sit in a static table the tests share, so the test that
 * empties it has to put it back.
 */
#include "Code/Rendering/MaterialManager.h"

#include "Code/Helpers/Serialization/FieldReaders.h"
#include "Code/Helpers/Serialization/JsonGameDataReader.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/LogCapture.h"

#include "ThirdParty/ConfigData.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vel
{
namespace
{
// The ambient value read from the material field `value`, starting at `start`.
float ReadMaterial(const std::string& value, float start)
{
    JsonGameDataReader reader(("Material = " + value).c_str());
    EXPECT_FALSE(reader.HasError()) << value;
    VBF_ReadContext context{reader.mData};
    float ambient = start;
    MaterialManager::ReadAmbient(context, ConfigData::ObjectLookup(reader.mData, reader.GetRoot(), "Material"),
                                 ambient);
    return ambient;
}

TEST(MaterialManagerTest, PredefinedMaterialsByExactName)
{
    EXPECT_EQ(MaterialManager::GetAmbient("Default"), 1.0f);
    EXPECT_EQ(MaterialManager::GetAmbient("Unlit"), 0.0f);
    EXPECT_EQ(MaterialManager::GetAmbient("Emissive"), 0.0f);
    EXPECT_EQ(MaterialManager::GetAmbient("Shadowed"), 0.7f);
    // Names match by case, and an unknown or null name gives 0, the same result as "Unlit".
    EXPECT_EQ(MaterialManager::GetAmbient("default"), 0.0f);
    EXPECT_EQ(MaterialManager::GetAmbient("Glass"), 0.0f);
    EXPECT_EQ(MaterialManager::GetAmbient(nullptr), 0.0f);
}

TEST(MaterialManagerTest, MaterialFieldsByKind)
{
    struct Case
    {
        const char* mValue;
        float mAmbient;
    };
    // A result of 0.9 means the start value was kept, as for a number, a bool or null; the unknown
    // name "Glass" overwrites it with 0.
    const Case cases[] = {
        {"\"Shadowed\"", 0.7f}, {"\"Glass\"", 0.0f}, {"{Ambient = 0.5}", 0.5f},
        {"0.25", 0.9f},         {"true", 0.9f},      {"null", 0.9f},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadMaterial(c.mValue, 0.9f), c.mAmbient) << c.mValue;

    LogCapture capture(kLogInfo);
    EXPECT_EQ(ReadMaterial("{Red = 1}", 0.9f), 0.9f);
    EXPECT_EQ(capture.Count("Didn't find Ambient in Material."), 1u);
}

TEST(MaterialManagerTest, ExitEmptiesTheTable)
{
    std::vector<MaterialPreset> saved = MaterialManager::sMaterialPresets;
    MaterialManager::Exit();
    float ambient = MaterialManager::GetAmbient("Default");
    bool empty = MaterialManager::sMaterialPresets.empty();
    // Restored before the expectations, which use the results saved in locals.
    MaterialManager::sMaterialPresets = saved;
    EXPECT_EQ(ambient, 0.0f);
    EXPECT_TRUE(empty);
}

}  // namespace
}  // namespace vel
