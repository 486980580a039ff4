// Stand-in of the model runtime's bone debug view until models are drawn: there are no posed
// bones to mark, so DrawBoneDebug reports through ModelAnimation::sCallRecorder
// ("DrawBoneDebug <animation name>").
#include "Code/Things/Animations/ModelAnimation.h"

#include <string>

namespace vel
{

LeastFormCallRecorder ModelAnimation::sCallRecorder;

void ModelAnimation::DrawBoneDebug()
{
    ReportLeastFormCall(sCallRecorder, "The model runtime", std::string("DrawBoneDebug ") + mName.c_str());
}

}  // namespace vel
