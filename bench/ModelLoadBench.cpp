// Loading a model from its optimized file: Granny3D::LoadModelData of a generated two-mesh model
// of 50,000 vertices from its ".gr2.lz4" on the headless renderer (the block expanded, the file
// parsed, every vertex packed into binary16 positions and coordinates and 10-bit normals, the
// meshes bound and handed to the renderer's model buffers), beside the floor of that work: LZ4's
// block decoder on the same file plus meshoptimizer's quantisers over the same positions,
// coordinates and normals. Each load starts from a fresh start-up with empty model buffers,
// restored outside the timing.
#include "Code/Helpers/Granny3D.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Rendering/ForgeRenderer.h"
#include "Code/Rendering/ShaderEffect.h"
#include "Code/Rendering/TextureHandleManager.h"
#include "Linux/Code/AppWindow.h"
#include "Platform/Model/ModelDemoContent.h"
#include "Platform/Model/ModelFileWriter.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"
#include "Support/HeadlessBenchRenderer.h"

#include <benchmark/benchmark.h>
#include <lz4.h>
#include <meshoptimizer.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
using namespace vel;

// Builds one synthetic skinned model, writes it to a temporary folder and times two ways of
// working through its data. A single static Scene starts the renderer, keeps the model both as
// plain content and as compressed bytes, and points the resource directories at its folder. The
// load benchmark goes through the global state of Granny3D and the renderer, so Scene::Restart has
// to run before each load. The floor benchmark reads just the two copies held in the Scene. Both
// count vertices as items, which makes their rates directly comparable.
constexpr uint32_t kSide = 64;
// Indices are stored as uint16_t, so a mesh can hold at most 65536 vertices; at 25000 the largest
// index is 24999.
constexpr int32_t kVerticesPerMesh = 25000;
constexpr int kMeshCount = 2;

ModelFileContent BenchModel()
{
    ModelFileContent content;
    content.mSkeletons.push_back(ModelWriterSkeleton{"Bench", {ModelWriterBone{"Root", -1, 0.0f, {}}}});
    ModelWriterModel model{"Bench", 0, {}};
    for (int m = 0; m < kMeshCount; ++m)
    {
        ModelWriterMesh mesh;
        mesh.mName = m == 0 ? "Bench_Body" : "Bench_Cloak";
        for (int32_t v = 0; v < kVerticesPerMesh; ++v)
        {
            // The vertices wind round a cylinder of radius 40 in steps of 0.001 radians, so 25000
            // of them make just under four turns.
            const float angle = static_cast<float>(v) * 0.001f;
            GrannySkinnedVertex vertex{};
            vertex.Position[0] = 40.0f * std::cos(angle);
            vertex.Position[1] = static_cast<float>(v % 500) * 0.1f;
            // The second mesh is shifted by 1 in z, so the two meshes do not hold identical
            // positions.
            vertex.Position[2] = 40.0f * std::sin(angle) + static_cast<float>(m);
            vertex.BoneWeights[0] = 255;
            vertex.Normal[0] = std::cos(angle);
            vertex.Normal[2] = std::sin(angle);
            vertex.UV[0] = static_cast<float>(v % 1000) / 1000.0f;
            vertex.UV[1] = static_cast<float>(v % 777) / 777.0f;
            mesh.mVertices.push_back(vertex);
        }
        // Each vertex starts a triangle with the next two, as in an unrolled strip: 24998
        // triangles and 74994 indices per mesh. The v + 2 bound stops before an index would pass
        // the last vertex.
        for (int32_t v = 0; v + 2 < kVerticesPerMesh; ++v)
            mesh.mIndices.insert(mesh.mIndices.end(), {static_cast<uint16_t>(v), static_cast<uint16_t>(v + 1),
                                                       static_cast<uint16_t>(v + 2)});
        // One box serves both meshes: x stays within 40 of the axis, y reaches 49.9, and the
        // shifted second mesh needs the 41 in z. Change it together with the position formulas
        // above.
        mesh.mBindings.push_back(ModelWriterBinding{"Root", {-40.0f, 0.0f, -40.0f}, {40.0f, 50.0f, 41.0f}});
        // The index is taken before the push, so it names the mesh about to be added: 0, then 1.
        model.mMeshes.push_back(static_cast<uint32_t>(content.mMeshes.size()));
        content.mMeshes.push_back(std::move(mesh));
    }
    content.mModels.push_back(model);
    return content;
}

void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The renderer with full-size model buffers, and a content tree holding the fallback model and the
// benchmark's model, made once.
struct Scene
{
    AppWindow mWindow;
    // Stays empty when the renderer does not start, which is how the destructor knows there is
    // nothing to delete.
    std::filesystem::path mFolder;
    ModelFileContent mContent;
    std::vector<uint8_t> mCompressed;
    // Set as the constructor's last step, so an early return leaves it false.
    bool mReady = false;

    Scene()
    {
        // Mesa's llvmpipe reads this variable when it starts, so it has to be set before the
        // renderer is; 0 keeps rasterising off worker threads.
        setenv("LP_NUM_THREADS", "0", 1);
        Log::SetConsoleLevels(kLogError);
        if (!bench::StartHeadlessRenderer(mWindow, "Model load", kSide, kSide))
            return;
        TextureHandleManager::Init();
        DrawManager::Load();

        // The process id keeps two runs at the same time out of each other's folder.
        mFolder = std::filesystem::temp_directory_path() / ("model-load-bench-" + std::to_string(getpid()));
        for (const ModelDemoFile& file : BuildDemoModelFiles(false))
        {
            if (file.mPath.find("Blank_Mesh") != std::string::npos)
                WriteFile(mFolder / "GR2" / OptimizedModelPath(file.mPath), ModelFileWriter::Compress(file.mBytes));
        }
        mContent = BenchModel();
        // The same bytes are kept in memory and written to disk, so both benchmarks expand an
        // identical block.
        mCompressed = ModelFileWriter::Compress(ModelFileWriter::Write(mContent));
        WriteFile(mFolder / "GR2/_Optimized/Bench.gr2.lz4", mCompressed);
        // Both directories must be set before the first Restart, which initialises Granny3D.
        FileSystem::SetResourceDirectory(kResourceOptimisedModels, (mFolder / "GR2/_Optimized").string());
        FileSystem::SetResourceDirectory(kResourceModels, (mFolder / "GR2").string());
        mReady = true;
    }

    ~Scene()
    {
        // The error_code overload reports a failed removal through the code instead of throwing,
        // which would end the program from inside a destructor.
        std::error_code error;
        if (!mFolder.empty())
            std::filesystem::remove_all(mFolder, error);
    }

    // A fresh start-up over empty model buffers, the earlier placements copied and gone.
    static void Restart()
    {
        Granny3D::Dispose();
        if (ForgeRenderer::CmdRecord_BeginFrame())
            ForgeRenderer::CmdRecord_EndFrame();
        // Rewinding the index cursor and every set's vertex cursor makes each load start at the
        // same place; otherwise the positions would move on with every iteration.
        gModelIndexCursor = 0;
        for (GeometryBufferSet& set : gModelGeometrySets)
            set.mVertexCursor = 0;
        // Comes after the rewind, so anything placed during start-up also begins at zero.
        Granny3D::Initialize();
    }
};

Scene& GetScene()
{
    // Built on the first call and destroyed at program exit. Google Benchmark may call a benchmark
    // function several times to settle its iteration count, and those calls share this one scene.
    static Scene sScene;
    return sScene;
}

void BM_Granny3DLoadModelData(benchmark::State& state)
{
    Scene& scene = GetScene();
    if (!scene.mReady)
    {
        state.SkipWithError("the headless renderer did not start");
        return;
    }
    const HashGuid name("Bench");
    for (auto _ : state)
    {
        state.PauseTiming();
        Scene::Restart();
        state.ResumeTiming();
        Granny3D::LoadModelData(name);
        // The lookup relies on the load having stored an entry under this hash, and it falls
        // inside the timed part.
        benchmark::DoNotOptimize(Granny3D::GetModelData().find(name)->second.mMeshes.data());
    }
    state.SetItemsProcessed(state.iterations() * kMeshCount * kVerticesPerMesh);
}
BENCHMARK(BM_Granny3DLoadModelData)->Unit(benchmark::kMillisecond);

// The floor: the block expanded and the same attributes quantised, nothing parsed, bound or placed.
void BM_Lz4DecompressAndMeshoptQuantize(benchmark::State& state)
{
    Scene& scene = GetScene();
    std::vector<char> expanded(Granny3D::sUncompressedDataSize);
    const size_t vertexCount = size_t{kMeshCount} * kVerticesPerMesh;
    // Five halves per vertex, three for the position and two for the coordinates: 250000 in all.
    std::vector<uint16_t> halves(vertexCount * 5);
    std::vector<uint32_t> normals(vertexCount);
    for (auto _ : state)
    {
        // LZ4 takes the size of the output buffer as a limit, not as the expected length, so the
        // buffer may be larger than the expanded block.
        const int size =
            LZ4_decompress_safe(reinterpret_cast<const char*>(scene.mCompressed.data()), expanded.data(),
                                static_cast<int>(scene.mCompressed.size()), static_cast<int>(expanded.size()));
        benchmark::DoNotOptimize(size);
        // Runs on across the meshes: the second mesh's first vertex is number 25000 and writes its
        // halves from 125000. The attributes come from the scene's content, not from the block
        // just expanded.
        size_t at = 0;
        for (const ModelWriterMesh& mesh : scene.mContent.mMeshes)
        {
            for (const GrannySkinnedVertex& vertex : mesh.mVertices)
            {
                uint16_t* half = &halves[at * 5];
                half[0] = meshopt_quantizeHalf(vertex.Position[0]);
                half[1] = meshopt_quantizeHalf(vertex.Position[1]);
                half[2] = meshopt_quantizeHalf(vertex.Position[2]);
                half[3] = meshopt_quantizeHalf(vertex.UV[0]);
                half[4] = meshopt_quantizeHalf(vertex.UV[1]);
                // Packs x into bits 20 to 29, y into 10 to 19 and z into 0 to 9. Each value is at
                // most 1023, so the fields cannot overlap; vertex 0 with normal (1, 0, 0) gives
                // 1023 << 20.
                normals[at] = (static_cast<uint32_t>(meshopt_quantizeUnorm(vertex.Normal[0], 10)) << 20) |
                              (static_cast<uint32_t>(meshopt_quantizeUnorm(vertex.Normal[1], 10)) << 10) |
                              static_cast<uint32_t>(meshopt_quantizeUnorm(vertex.Normal[2], 10));
                ++at;
            }
        }
        // Handing over the array addresses keeps the compiler from dropping the writes as unused.
        benchmark::DoNotOptimize(halves.data());
        benchmark::DoNotOptimize(normals.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(vertexCount));
}
BENCHMARK(BM_Lz4DecompressAndMeshoptQuantize)->Unit(benchmark::kMillisecond);

}  // namespace
