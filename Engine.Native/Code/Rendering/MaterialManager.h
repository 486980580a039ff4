#pragma once
// MaterialManager: the predefined materials. A material is, for this renderer, one number: the
// ambient value with which a thing, an animation or a GUI component is lit. Data files give it in
// their material field either as an object with an "Ambient" number or as the name of one of
// these materials. The table is made before the program starts and does not change until Exit
// empties it at shut-down; the readers of things, animations and GUI components use it while
// loading, one thread at a time.
#include <cstdint>
#include <string>
#include <vector>

namespace vel
{

struct VBF_ReadContext;

struct MaterialPreset
{
    std::string mName;
    float mAmbient;
};

class MaterialManager
{
public:
    // The ambient value of the material named exactly `name` (case counts); 0 when there is none.
    static float GetAmbient(const char* name);
    // Reads a material field: an object's "Ambient" (without one, logs "Didn't find Ambient in
    // Material." and leaves `ambient`), or the ambient value of the material a text names. Other
    // values leave `ambient`.
    static void ReadAmbient(const VBF_ReadContext& context, int32_t location, float& ambient);
    // Empties the table and frees its storage; GetAmbient then finds nothing.
    static void Exit();

    // "Default" 1.0, "Unlit" 0.0, "Emissive" 0.0, "Shadowed" 0.7, in this order (the editor lists
    // them so).
    static std::vector<MaterialPreset> sMaterialPresets;
};

}  // namespace vel
