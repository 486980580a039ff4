/*
 * Reads a model file through the Granny runtime and writes a text description of it into a string.
 * RunModelDump first checks the arguments, then installs the log callback, opens the file, prints
 * its records and, if asked, a sampled pose and the camera's projection. The runtime's log
 * messages go to the same string, so they appear among the records in the order in which they
 * occur. Failures become a line of text and an exit status, and whatever was printed before them
 * stays in the output.
 */
#include "Platform/Model/ModelFileDump.h"

#include "Platform/Model/GrannyRuntime.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <lz4.h>

namespace vel
{
namespace
{
// The largest expanded optimized file, as the model module reads them.
constexpr int kMaxExpandedSize = 20971520;
// The shared camera of the model module.
constexpr float kDumpCameraFovY = 2.0724f;
constexpr float kDumpCameraNear = 10.0f;
constexpr float kDumpCameraFar = 600.0f;
constexpr float kDumpPhysicalAspectRatio = 1.33f;
constexpr float kDumpScreenSide = 512.0f;

// The attribute lets the compiler check arguments against the format; 2 and 3 are the positions of
// the format and of the first variable argument.
void Print(std::string& output, const char* format, ...) __attribute__((format(printf, 2, 3)));
void Print(std::string& output, const char* format, ...)
{
    // A longer line is cut to 1023 characters by vsnprintf. The newline is added afterwards, so a
    // cut line still ends properly.
    char line[1024];
    va_list arguments;
    va_start(arguments, format);
    vsnprintf(line, sizeof(line), format, arguments);
    va_end(arguments);
    output += line;
    output += '\n';
}

// `userData` must be the output string that LogToOutput registered together with this function.
// The message type and the two other unnamed values are dropped.
void CollectLogLine(GrannyLogMessageType, GrannyLogMessageOrigin origin, const char*, int32_t, const char* message,
                    void* userData)
{
    Print(*static_cast<std::string*>(userData), "[%s] %s", GrannyGetLogMessageOriginString(origin), message);
}

// Six decimals without a sign on what rounds to zero.
double Printable(float value)
{
    // The limit is half of the sixth decimal. Without this, -0.0000003 would print as -0.000000
    // and make two otherwise equal dumps differ.
    return std::fabs(value) < 5e-7f ? 0.0 : double(value);
}

// Owns the opened file and frees it at the end of the scope. mInfo is obtained from that file and
// must not be used after it is gone. Pass it by reference: a copy would free the same file twice.
struct OpenedFile
{
    GrannyFile* mFile = nullptr;
    GrannyFileInfo* mInfo = nullptr;

    ~OpenedFile() { GrannyFreeFile(mFile); }
};

// Fills `out` and returns true only when the runtime gives a file info. A read or expansion that
// fails leaves mFile null and still reaches the info check, so both kinds of failure end there.
bool Open(const std::string& path, bool optimized, OpenedFile& out, std::string& output)
{
    if (!optimized)
    {
        out.mFile = GrannyReadEntireFile(path.c_str());
    }
    else
    {
        std::ifstream stream(path, std::ios::binary);
        std::vector<char> block((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
        // The LZ4 block does not record its expanded size, so the buffer is made as large as the
        // largest file accepted.
        std::vector<char> expanded(kMaxExpandedSize);
        // The iterators read the stream buffer directly and do not set the stream's own flags, so
        // `stream` tells here whether the file could be opened. LZ4 returns a negative number for
        // a damaged block or for one that needs more room than the buffer has.
        int size = stream ? LZ4_decompress_safe(block.data(), expanded.data(), static_cast<int>(block.size()),
                                                kMaxExpandedSize)
                          : -1;
        if (size <= 0)
            Print(output, "cannot expand %s", path.c_str());
        else
            out.mFile = GrannyReadEntireFileFromMemory(size, expanded.data());
    }
    out.mInfo = GrannyGetFileInfo(out.mFile);
    if (out.mInfo == nullptr)
    {
        Print(output, "no file info");
        return false;
    }
    return true;
}

// Follows the first material binding to its material, then that material's first map to the
// material holding the texture. Null means that a step is missing, which the dump prints as "-". A
// texture set directly on the mesh's material is not looked at.
const GrannyTexture* MeshTexture(const GrannyMesh& mesh)
{
    if (mesh.MaterialBindingCount == 0 || mesh.MaterialBindings[0].Material == nullptr)
        return nullptr;
    const GrannyMaterial* material = mesh.MaterialBindings[0].Material;
    if (material->MapCount == 0 || material->Maps[0].Material == nullptr)
        return nullptr;
    return material->Maps[0].Material->Texture;
}

void DumpRecords(const GrannyFileInfo& info, std::string& output)
{
    for (int32_t m = 0; m < info.ModelCount; ++m)
    {
        const GrannyFileModel& model = *info.Models[m];
        // Skeletons are reached through models, so one that no model uses is not printed, and one
        // shared by two models is printed twice.
        const GrannySkeleton& skeleton = *model.Skeleton;
        Print(output, "model %s skeleton %s bones %d", model.Name, skeleton.Name, skeleton.BoneCount);
        for (int32_t b = 0; b < skeleton.BoneCount; ++b)
        {
            const GrannySkeletonBone& bone = skeleton.Bones[b];
            Print(output, "bone %d %s parent %d lod %g", b, bone.Name, bone.ParentIndex, double(bone.LODError));
        }
    }
    for (int32_t m = 0; m < info.MeshCount; ++m)
    {
        const GrannyMesh& mesh = *info.Meshes[m];
        const GrannyTexture* texture = MeshTexture(mesh);
        Print(output, "mesh %s vertices %d indices %d triangles %d components %d bindings %d texture %s", mesh.Name,
              GrannyGetMeshVertexCount(&mesh), GrannyGetMeshIndexCount(&mesh), GrannyGetMeshTriangleCount(&mesh),
              mesh.PrimaryVertexData->VertexComponentNameCount, mesh.BoneBindingCount,
              texture ? texture->FromFileName : "-");
    }
    for (int32_t t = 0; t < info.TextureCount; ++t)
    {
        const GrannyTexture& texture = *info.Textures[t];
        // The level count is that of the first image, or 0 when there are no images.
        Print(output, "texture %s %dx%d encoding %d subformat %d alpha %d images %d levels %d", texture.FromFileName,
              texture.Width, texture.Height, texture.Encoding, texture.SubFormat, texture.HasAlpha, texture.ImageCount,
              texture.ImageCount > 0 ? texture.Images[0].MIPLevelCount : 0);
    }
    for (int32_t a = 0; a < info.AnimationCount; ++a)
    {
        const GrannyAnimation& animation = *info.Animations[a];
        std::string groups;
        // The comma goes before each name but the first, giving "A,B" for two groups and nothing
        // for none.
        for (int32_t g = 0; g < animation.TrackGroupCount; ++g)
            groups += (g ? "," : "") + std::string(animation.TrackGroups[g]->Name);
        Print(output, "animation %s duration %g step %g groups %s", animation.Name, double(animation.Duration),
              double(animation.TimeStep), groups.c_str());
    }
}

// Poses the first model with the first animation. The control's clock is set to the wanted time,
// the local pose is sampled from it, and the world pose is then built from the local one, so these
// steps must stay in this order.
bool DumpPose(const GrannyFileInfo& modelInfo, const GrannyFileInfo& animationInfo, float seconds, std::string& output)
{
    if (modelInfo.ModelCount == 0 || animationInfo.AnimationCount == 0)
    {
        Print(output, "no model or no animation to pose");
        return false;
    }
    GrannyModelInstance* instance = GrannyInstantiateModel(modelInfo.Models[0]);
    const GrannySkeleton& skeleton = *modelInfo.Models[0]->Skeleton;
    GrannyControl* control = GrannyPlayControlledAnimation(0.0f, animationInfo.Animations[0], instance);
    GrannyLocalPose* local = GrannyNewLocalPose(skeleton.BoneCount);
    GrannyWorldPose* world = GrannyNewWorldPose(skeleton.BoneCount);
    GrannySetControlClock(control, seconds);
    // The range from 0 to the bone count with an allowed error of 0 asks for the full skeleton,
    // without leaving out bones for level of detail.
    GrannySampleSingleModelAnimationLOD(instance, control, 0, skeleton.BoneCount, local, 0.0f);
    GrannyBuildWorldPoseLOD(&skeleton, 0, skeleton.BoneCount, 0, skeleton.BoneCount, local, nullptr, world);
    for (int32_t b = 0; b < skeleton.BoneCount; ++b)
    {
        // Elements 12 to 14 of the matrix are the bone's world translation. The pointer leads into
        // the world pose, which is therefore freed after the loop.
        const float* matrix = GrannyGetWorldPose4x4(world, b);
        Print(output, "world %d %s %.6f %.6f %.6f", b, skeleton.Bones[b].Name, Printable(matrix[12]),
              Printable(matrix[13]), Printable(matrix[14]));
    }
    GrannyFreeWorldPose(world);
    GrannyFreeLocalPose(local);
    GrannyFreeModelInstance(instance);
    return true;
}

// The defaults come first because they would overwrite the values set after them, and the matrices
// are built last since they depend on those values and on the aspect ratios.
void DumpCamera(std::string& output)
{
    GrannyCamera camera;
    GrannyInitializeDefaultCamera(&camera);
    camera.FOVY = kDumpCameraFovY;
    camera.NearClipPlane = kDumpCameraNear;
    camera.FarClipPlane = kDumpCameraFar;
    GrannySetCameraAspectRatios(&camera, kDumpPhysicalAspectRatio, kDumpScreenSide, kDumpScreenSide, kDumpScreenSide,
                                kDumpScreenSide);
    GrannyBuildCameraMatrices(&camera);
    std::string line = "projection";
    for (float element : camera.Projection4x4)
    {
        char number[32];
        snprintf(number, sizeof(number), " %.6f", Printable(element));
        line += number;
    }
    output += line + "\n";
}

// The log callback goes to the output while the dump runs and is removed after it.
class LogToOutput
{
public:
    // Keeps the address of `output`, so the string must outlive this object. Copying is deleted
    // because the first copy to be destroyed would remove the callback while another still counted
    // on it.
    explicit LogToOutput(std::string& output)
    {
        GrannyLogCallback callback{CollectLogLine, &output};
        GrannySetLogCallback(&callback);
    }
    ~LogToOutput() { GrannySetLogCallback(nullptr); }
    LogToOutput(const LogToOutput&) = delete;
    LogToOutput& operator=(const LogToOutput&) = delete;
};
}  // namespace

int RunModelDump(const std::vector<std::string>& arguments, std::string& output)
{
    std::string file;
    std::string animationFile;
    float seconds = 0.0f;
    bool optimized = false;
    bool pose = false;
    bool camera = false;
    for (size_t i = 0; i < arguments.size(); ++i)
    {
        const std::string& argument = arguments[i];
        if (argument == "--lz4")
            optimized = true;
        else if (argument == "--camera")
            camera = true;
        else if (argument == "--pose" && i + 2 < arguments.size())
        {
            pose = true;
            animationFile = arguments[++i];
            const std::string& time = arguments[++i];
            char* end = nullptr;
            seconds = strtof(time.c_str(), &end);
            // strtof stops at the first character it cannot use. An unmoved `end` means there was
            // no number, and a remaining character means something trails it: "1.5" passes and
            // "1.5s" does not.
            if (end == time.c_str() || *end != '\0')
            {
                Print(output, "%s is not a time in seconds", time.c_str());
                return kModelDumpBadArguments;
            }
        }
        else if (file.empty() && argument.rfind("--", 0) != 0)
            file = argument;
        else
        {
            Print(output, "unknown argument %s", argument.c_str());
            return kModelDumpBadArguments;
        }
    }
    if (file.empty())
    {
        Print(output, "usage: ModelDump FILE [--lz4] [--pose ANIMATION_FILE SECONDS] [--camera]");
        return kModelDumpBadArguments;
    }

    // Declared before the opened files so that it is destroyed after them, which keeps messages
    // from freeing a file in the output too.
    LogToOutput log(output);
    OpenedFile model;
    if (!Open(file, optimized, model, output))
        return kModelDumpNoFileInfo;
    DumpRecords(*model.mInfo, output);
    if (pose)
    {
        OpenedFile animation;
        // The --lz4 flag covers this file as well. The short circuit matters: DumpPose uses both
        // infos, so it may run only after the second file has opened. Its own failure returns the
        // same status.
        if (!Open(animationFile, optimized, animation, output) ||
            !DumpPose(*model.mInfo, *animation.mInfo, seconds, output))
            return kModelDumpNoFileInfo;
    }
    if (camera)
        DumpCamera(output);
    return 0;
}

}  // namespace vel
