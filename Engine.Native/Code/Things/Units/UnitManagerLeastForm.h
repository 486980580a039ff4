#pragma once
// The units' share of the unit manager's clear. The manager destroys the units it created itself;
// what units would release of their own is not built, so this only reports the call
// (UnitManagerLeastForm.cpp).
namespace vel
{
namespace UnitManagerLeastForm
{
void Clear();
}  // namespace UnitManagerLeastForm
}  // namespace vel
