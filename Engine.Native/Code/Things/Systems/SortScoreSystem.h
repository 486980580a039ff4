#pragma once
// SortScoreSystem: keeps the draw-sort scores of the render components the world files with it.
//
// Least form: the sort scores are not built yet. Add, Remove and Clear do nothing but report
// through sCallRecorder (see Debug/LeastForm.h): "Add", "Remove", "Clear".
#include "Code/Debug/LeastForm.h"

namespace vel
{

class IRenderComponent;

class SortScoreSystem
{
public:
    void Add(IRenderComponent* component);
    void Remove(IRenderComponent* component);
    void Clear();

    static LeastFormCallRecorder sCallRecorder;
};

}  // namespace vel
