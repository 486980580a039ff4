#include "Code/GUI/Input/PlayerCursor.h"

#include "Code/World/Camera.h"

namespace vel
{

void PlayerCursor::SetPosition(Vector2 position)
{
    mPreviousPosition = mPosition;
    mPosition = position;
}

Vector2 PlayerCursor::GetWorldPosition() const
{
    return Camera::Instance().ScreenToWorld(mPosition);
}

}  // namespace vel
