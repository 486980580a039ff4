#pragma once
// The live editor's extent window ("ExtentEditor"): the outline points, offset, tallness and parent
// of one obstacle or unit record, edited on a canvas over the record's picture. The asset swatch
// owns the one editor, opens it from its "Edit Extents" item and draws it after its own window.
//
// The editor works on its own copy (mCurrent); only ApplyChanges writes it into the record's data
// file. Every frame that changes the copy pushes the state before the change onto the undo ring
// (a drag records at its start and every 60 frames); Undo and Redo move whole snapshots between the
// two rings. The unsaved flag compares the copy with the state last opened or saved.
//
// A record with a 3D model gets a preview thing at the world origin (kept by id, looked up every
// frame); the canvas then shows the part of the model sheet that thing is drawn into, turned by
// mPreviewAngle (ImExtentEditorPreview.cpp). Main thread only, inside the ImGui frame.
#include "Code/Debug/ExtentsSnapshot.h"
#include "Code/Debug/LiveEditorWindow.h"
#include "Code/Debug/SnapshotRing.h"
#include "Code/Helpers/Rectangle.h"
#include "Code/Helpers/Vector2.h"

#include <cstdint>

namespace vel
{

class GameData;
class Thing;
class ForgeTexture;

class ImExtentEditor : public LiveEditorWindow
{
public:
    static constexpr const char* kTitle = "ExtentEditor";
    static constexpr float kMinWidth = 780.0f;
    static constexpr float kMinHeight = 310.0f;
    static constexpr float kCanvasLeft = 430.0f;
    static constexpr float kCanvasTop = 35.0f;
    static constexpr float kCanvasRightMargin = 30.0f;
    static constexpr float kCanvasBottomMargin = 140.0f;
    // Handles are picked within 20 units (squared).
    static constexpr float kPickDistanceSquared = 400.0f;
    static constexpr uint32_t kSnapshotEveryFrames = 60;
    static constexpr uint32_t kWarningColor = 0xffbb1e10;  // ARGB

    enum DragMode : uint8_t
    {
        kDragNone = 0,
        kDragPoint = 1,
        kDragCentre = 2,
        kDragTallness = 3,
    };

    // What the canvas shows under the outline; without a picture, an empty frame of 128 pixels.
    struct PreviewImage
    {
        ForgeTexture* mTexture = nullptr;
        Vector2 mUv0;
        Vector2 mUv1{1.0f, 1.0f};
        Vector2 mRegionOffset;
        Vector2 mRegionSize{128.0f, 128.0f};
        Vector2 mFrameSize{128.0f, 128.0f};
    };

    // The model sheet pass asks these of the swatch's editor.
    static bool IsOpen();
    // The record shown; null for none.
    static const GameData* GetRecord();
    // The preview unit; null for none.
    static Thing* GetPreviewThing();
    // The obstacle manager's handle of the preview obstacle; 0 for none.
    static uint32_t GetObstacleId();

    // Opens the window on the record (the asset swatch's "Edit Extents"). While unsaved changes to
    // another record are held, the "Unsaved changes" popup comes first and the record waits.
    void OpenFor(const GameData& record);
    // The window's frame; false when nothing was drawn.
    bool Draw();
    void Close() override;
    int32_t BringToFront() override { return BringWindowToFront(kTitle); }

    // Writes the current extents (and parent) into the record's data file, an obstacle's or a
    // unit's "<Organization>.sjson", checking a read-only file out first; every other byte of the
    // file stays. Clears mUnsavedChanges only once the file was replaced ("Saved changes to %s");
    // any failure is logged and reported and leaves the file as it was.
    void ApplyChanges();
    void Undo();
    void Redo();

    // The picture of the record for this frame; sets mImageOffset, mImageScale and, once after a
    // spawn, zoom and pan; turns the preview thing.
    PreviewImage GetPreviewImage();
    // The preview thing goes back to its manager.
    void RemovePreview();
    // A map begins: the preview thing went with the old world.
    void ForgetPreview();
    // The preview unit or obstacle, looked up by its id; null for none.
    Thing* FindPreviewThing() const;

    Vector2 ExtentToCanvas(Vector2 point) const;
    Vector2 CanvasToExtent(Vector2 point) const;
    // The canvas centre on the screen: the canvas rectangle's centre plus the pan.
    Vector2 GetCanvasCentre() const;

    // The isometric coordinates (u, v) of an extent point, and back.
    static Vector2 ToIso(Vector2 point);
    static Vector2 FromIso(Vector2 iso);
    // `p` moved so that its edges to `previous` and `next` run along the isometric directions.
    static Vector2 SnapToNeighbours(Vector2 p, Vector2 previous, Vector2 next);
    static bool IsConvex(const ExtentsSnapshot& extents);
    // The point "Add New Point" appends to the extents.
    static Vector2 NextNewPoint(const ExtentsSnapshot& extents);

    bool IsApplyDisabled() const { return mApplyDisabled; }

    GameData* mDataPtr = nullptr;
    int32_t mPreviewUnitId = -1;  // the preview unit's thing id; -1 for none
    uint32_t mPreviewObstacleId = 0;
    bool mFitViewPending = false;
    ExtentsSnapshot mCurrent;
    Vector2 mImageOffset;
    Vector2 mViewPan;
    float mPreviewAngle = 0.0f;
    float mZoom = 1.0f;
    float mFitScale = 1.0f;
    float mImageScale = 1.0f;
    RectangleF mCanvasRect;
    int32_t mTallnessOrigin = 0;
    int32_t mSelectedPoint = 0;
    bool mUnsavedChanges = false;
    uint8_t mDragMode = kDragNone;
    uint32_t mDragFrames = 0;
    SnapshotRing mUndoStack;
    SnapshotRing mRedoStack;
    // The state last opened or saved, against which the unsaved flag is kept.
    ExtentsSnapshot mSaved;

private:
    void OpenNow(const GameData& record);
    void SpawnPreview(const GameData& record);
    void ClampIndices();
    void MarkChanged() { mFrameChanged = true; }
    void DrawPropertyTable(bool& skipInput);
    void HandleKeys();
    void HandleCanvasMouse(bool& highlightValid, int32_t& highlighted);
    void DrawControls();
    void DrawCanvas(const PreviewImage& image, int32_t highlighted);
    void DrawUnsavedPopup();

    bool mFrameChanged = false;
    bool mApplyDisabled = false;
    bool mOpenPopupPending = false;
    const GameData* mPendingRecord = nullptr;
};

}  // namespace vel
