#pragma once
// StretchAnimToIdSystem: keeps animations stretched from their place toward a thing, a static
// class stepped once per world step.
//
// Least form: stretched animations are not built yet, so there are no pairs to step or forget;
// Update and Clear report through sCallRecorder (see Debug/LeastForm.h): "Update", "Clear".
#include "Code/Debug/LeastForm.h"

namespace vel
{

class StretchAnimToIdSystem
{
public:
    static void Update();
    static void Clear();

    static LeastFormCallRecorder sCallRecorder;
};

}  // namespace vel
