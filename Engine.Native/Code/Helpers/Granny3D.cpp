#include "Code/Helpers/Granny3D.h"

namespace vel
{

void Granny3D::UpdateLodError(float cameraZoom)
{
}

}  // namespace vel
