#include "Script/ScriptManager.h"

namespace vel
{

::vel::LuaInterface ScriptManager::LuaInterface;

}  // namespace vel
