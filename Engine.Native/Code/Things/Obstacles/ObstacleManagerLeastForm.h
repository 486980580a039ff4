#pragma once
// The obstacles' share of the obstacle manager's clear. The manager destroys the obstacles it
// created itself; what obstacles would release of their own is not built, so this only reports the
// call (ObstacleManagerLeastForm.cpp).
namespace vel
{
namespace ObstacleManagerLeastForm
{
void Clear();
}  // namespace ObstacleManagerLeastForm
}  // namespace vel
