#include "Code/GUI/GenericComponents/GUIComponentLine.h"

#include "Code/GUI/GenericComponents/GUIComponentAnimation.h"

namespace vel
{

GUIComponentLine::GUIComponentLine() = default;

GUIComponentLine::GUIComponentLine(Vector2 start, Vector2 end)
{
    SetEndpoints(start, end);
}

GUIComponentLine::~GUIComponentLine() = default;

void GUIComponentLine::SetPosition(Vector2 position)
{
    const Vector2 change(position.x - mPosition.x, position.y - mPosition.y);
    mStart = Vector2(mStart.x + change.x, mStart.y + change.y);
    mEnd = Vector2(mEnd.x + change.x, mEnd.y + change.y);
    mPosition = position;
}

void GUIComponentLine::SetEndpoints(Vector2 start, Vector2 end)
{
    mStart = start;
    mEnd = end;
}

}  // namespace vel
