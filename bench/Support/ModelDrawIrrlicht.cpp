/*
 * Draws a grid of identical skinned figures in an OpenGL window through Irrlicht. The constructor
 * opens the device, copies the plain figure into a skinned mesh, and places the nodes and an
 * orthographic camera. It returns early when there is no display or device, which leaves State's
 * pointers null; IsReady reports this and the destructor allows for it. DrawFrame then runs the
 * timer, draws the scene and presents it, and may be called only when IsReady is true.
 */
#include "Support/ModelDrawIrrlicht.h"

#include <irrlicht.h>

#include <cstdlib>

namespace vel::bench
{
namespace
{

// The frame of the second key and the end of the loop. At 30 frames per second one loop lasts a
// second.
constexpr float kFigureKeyFrames = 30.0f;
constexpr float kFigureFramesPerSecond = 30.0f;
constexpr float kFigureSpacing = 16.0f;

// A 4x4 red texture, as our side's body texture.
irr::video::ITexture* RedTexture(irr::video::IVideoDriver* driver)
{
    irr::video::IImage* image =
        driver->createImage(irr::video::ECF_A8R8G8B8, irr::core::dimension2d<irr::u32>(4, 4));
    image->fill(irr::video::SColor(255, 255, 0, 0));
    irr::video::ITexture* texture = driver->addTexture("figureRed", image);
    // The image came from a create call, so its reference is dropped here. The texture came from
    // addTexture and stays with the driver, so it is not dropped.
    image->drop();
    return texture;
}

}  // namespace

struct IrrlichtFigureScene::State
{
    irr::IrrlichtDevice* mDevice = nullptr;
    irr::scene::ISkinnedMesh* mMesh = nullptr;
};

IrrlichtFigureScene::IrrlichtFigureScene(const DrawFigure& figure, int nodes, int side)
    : mState(std::make_unique<State>())
{
    // Leaves before any device is made, so mDevice and mMesh both stay null.
    if (!getenv("DISPLAY"))
        return;
    irr::SIrrlichtCreationParameters parameters;
    parameters.DriverType = irr::video::EDT_OPENGL;
    parameters.WindowSize = irr::core::dimension2d<irr::u32>(irr::u32(side), irr::u32(side));
    // With vertical sync on, frame times would follow the display's refresh rate instead of the
    // drawing work.
    parameters.Vsync = false;
    parameters.LoggingLevel = irr::ELL_ERROR;
    State& state = *mState;
    state.mDevice = irr::createDeviceEx(parameters);
    if (!state.mDevice)
        return;
    irr::video::IVideoDriver* driver = state.mDevice->getVideoDriver();
    irr::scene::ISceneManager* scene = state.mDevice->getSceneManager();
    irr::video::ITexture* red = RedTexture(driver);

    state.mMesh = scene->createSkinnedMesh();
    std::vector<irr::scene::ISkinnedMesh::SJoint*> joints;
    for (const DrawFigureJoint& source : figure.mJoints)
    {
        // Relies on the parent-first order of the joints: the parent's entry must already be in
        // the vector.
        irr::scene::ISkinnedMesh::SJoint* joint =
            state.mMesh->addJoint(source.mParent < 0 ? nullptr : joints[size_t(source.mParent)]);
        joint->Name = source.mName.c_str();
        const irr::core::vector3df rest(source.mRestTranslation[0], source.mRestTranslation[1],
                                        source.mRestTranslation[2]);
        joint->LocalMatrix.setTranslation(rest);
        // Both keys hold the rest translation and no rotation (the identity quaternion), so the
        // figure looks the same at any frame between them.
        for (float frame : {0.0f, kFigureKeyFrames})
        {
            irr::scene::ISkinnedMesh::SPositionKey* position = state.mMesh->addPositionKey(joint);
            position->frame = frame;
            position->position = rest;
            irr::scene::ISkinnedMesh::SRotationKey* rotation = state.mMesh->addRotationKey(joint);
            rotation->frame = frame;
            rotation->rotation.set(0.0f, 0.0f, 0.0f, 1.0f);
        }
        joints.push_back(joint);
    }
    for (const DrawFigureMesh& source : figure.mMeshes)
    {
        // Read before the buffer is added, when the count equals the index the new buffer will
        // get: 0 for the first mesh.
        const irr::u32 bufferIndex = state.mMesh->getMeshBufferCount();
        irr::scene::SSkinMeshBuffer* buffer = state.mMesh->addMeshBuffer();
        for (const DrawFigureVertex& vertex : source.mVertices)
        {
            const irr::u32 index = buffer->Vertices_Standard.size();
            buffer->Vertices_Standard.push_back(irr::video::S3DVertex(
                vertex.mPosition[0], vertex.mPosition[1], vertex.mPosition[2], vertex.mNormal[0], vertex.mNormal[1],
                vertex.mNormal[2], irr::video::SColor(255, 255, 255, 255), vertex.mUv[0], vertex.mUv[1]));
            // mJoint is used unchecked, so it must be a valid index into the figure's joints.
            irr::scene::ISkinnedMesh::SWeight* weight = state.mMesh->addWeight(joints[size_t(vertex.mJoint)]);
            weight->buffer_id = irr::u16(bufferIndex);
            weight->vertex_id = index;
            weight->strength = 1.0f;
        }
        // Indices count from 0 within their own mesh, and the vertices were pushed in order, so no
        // offset is added.
        for (uint16_t index : source.mIndices)
            buffer->Indices.push_back(index);
        // The scene has no lights, so lit figures would come out dark. The material is set before
        // the nodes exist because each node copies the mesh's materials when it is made.
        buffer->Material.Lighting = false;
        buffer->Material.setTexture(0, red);
        buffer->recalculateBoundingBox();
    }
    state.mMesh->setAnimationSpeed(kFigureFramesPerSecond);
    state.mMesh->finalize();

    // A grid of figures seen from the front by an orthographic camera over the whole window.
    const int columns = 20;
    for (int i = 0; i < nodes; ++i)
    {
        irr::scene::IAnimatedMeshSceneNode* node = scene->addAnimatedMeshSceneNode(state.mMesh);
        // Node 23 is in column 3 of row 1, at x -104 and y -192. The 20 columns span -152 to 152,
        // centred on the camera's axis. The view reaches 300 units up, so row 11 at y 288 is the
        // last whose origin is inside it.
        node->setPosition(irr::core::vector3df(float(i % columns) * kFigureSpacing - 152.0f,
                                               float(i / columns) * kFigureSpacing * 3.0f - 240.0f, 0.0f));
        node->setFrameLoop(0, irr::s32(kFigureKeyFrames));
        node->setAnimationSpeed(kFigureFramesPerSecond);
    }
    irr::scene::ICameraSceneNode* camera = scene->addCameraSceneNode(nullptr, irr::core::vector3df(0.0f, 0.0f, -300.0f),
                                                                     irr::core::vector3df(0.0f, 0.0f, 0.0f));
    irr::core::matrix4 projection;
    // The figures stand at z 0, 300 units from the camera and well between the near and far planes
    // at 1 and 1000. The `true` below tells the camera that the projection is orthogonal.
    projection.buildProjectionMatrixOrthoLH(400.0f, 600.0f, 1.0f, 1000.0f);
    camera->setProjectionMatrix(projection, true);
}

IrrlichtFigureScene::~IrrlichtFigureScene()
{
    State& state = *mState;
    // Both pointers may be null after an early return. The mesh goes first because the scene's
    // nodes keep their own references until the device is dropped.
    if (state.mMesh)
        state.mMesh->drop();
    if (state.mDevice)
        state.mDevice->drop();
}

bool IrrlichtFigureScene::IsReady() const
{
    return mState->mDevice != nullptr;
}

void IrrlichtFigureScene::DrawFrame()
{
    State& state = *mState;
    // Advances Irrlicht's timer and handles window events. drawAll takes the animation time from
    // that timer, so without this call the figures would stay at one frame.
    state.mDevice->run();
    irr::video::IVideoDriver* driver = state.mDevice->getVideoDriver();
    driver->beginScene(true, true, irr::video::SColor(255, 32, 32, 32));
    state.mDevice->getSceneManager()->drawAll();
    driver->endScene();
}

}  // namespace vel::bench
