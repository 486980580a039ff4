-- The demo game's entry script, loaded first by the script host. The script framework the engine
-- calls into (update, dispatch, the wait/notify scheduler) is RoomLogic.lua, loaded next.

Main = { Version = 1 }

-- The engine calls this after it reloaded a changed script file.
function OnHotLoadLua( name )
	debugprint( "Script reloaded: " .. name )
end

-- The demo maps' own scripts.
Import "DemoMaps.lua"
