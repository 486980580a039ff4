#pragma once
// The script host. Present so far: the one Lua interface of the game, which holds no state until
// the script host starts one. Loading scripts, triggers and the per-step update come with the
// script host. Main thread only.
#include "Script/LuaInterface.h"

namespace vel
{

class ScriptManager
{
public:
    static ::vel::LuaInterface LuaInterface;
};

}  // namespace vel
