#pragma once
// The live editor's extent window: whether it is open, the obstacle or unit record it shows, the
// preview thing it made for that record and the handle of the obstacle it edits. The model sheet
// pass renders a model preview from it. The window comes with the editor's tool windows; until
// then it is never open and shows nothing (ImExtentEditorLeastForm.cpp). An editor holds the
// record it edits and its current extents, which ApplyChanges writes into the record's data file.
// Main thread only.
#include "Code/Debug/ExtentsSnapshot.h"
#include "Code/Debug/LeastForm.h"

#include <cstdint>

namespace vel
{

class GameData;
class Thing;

class ImExtentEditor
{
public:
    static bool IsOpen();
    // The record shown; null for none.
    static const GameData* GetRecord();
    // The preview thing; null for none.
    static Thing* GetPreviewThing();
    // The obstacle manager's handle of the obstacle shown; 0 for none.
    static uint32_t GetObstacleId();

    // Opens the window on the record (the asset swatch's "Edit Extents").
    void OpenFor(const GameData& record);
    // The window's frame; nothing while it is closed.
    void Draw();

    // Sees the calls of the stand-in (see Debug/LeastForm.h).
    static LeastFormCallRecorder sCallRecorder;

    // Writes the current extents (and parent) into the record's data file, an obstacle's or a
    // unit's "<Organization>.sjson", checking a read-only file out first; every other byte of the
    // file stays. Clears mUnsavedChanges only once the file was replaced ("Saved changes to %s");
    // any failure is logged and reported and leaves the file as it was.
    void ApplyChanges();

    GameData* mDataPtr = nullptr;
    ExtentsSnapshot mCurrent;
    bool mUnsavedChanges = false;
};

}  // namespace vel
