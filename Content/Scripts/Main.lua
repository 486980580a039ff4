-- The demo game's entry script, loaded first by the script host. The script framework the engine
-- calls into (update, dispatch, the wait/notify scheduler) is RoomLogic.lua, loaded next.

Main = { Version = 1 }

-- The engine calls this after it reloaded a changed script file.
function OnHotLoadLua( name )
	debugprint( "Script reloaded: " .. name )
end

-- The demo maps' own scripts.
Import "DemoMaps.lua"

-- Progress. The engine calls Save just before it writes a save: the whole game state goes into
-- _saveData. A restored save's bytes come to Load before its map starts.
function Save()
	_saveData = luabins.save( GameState )
end

function Load( data )
	local ok, state = luabins.load( data )
	if ok and type( state ) == "table" then
		GameState = state
	end
end

-- Every unit a map places gets a script table of its own, where the scripts keep its state.
UnitTypeNames = { "Hero", "Grunt", "Brute", "Sentinel", "Totem", "Wisp" }

OnAnyLoad{ function( triggerArgs )
	for _, id in pairs( GetIdsByType( { Names = UnitTypeNames } ) ) do
		AttachLua( { Id = id, Table = { Id = id } } )
	end
end }

-- Every start of a map counts as one more run through the courtyard and saves a checkpoint.
OnAnyLoad{ function( triggerArgs )
	GameState.LocationName = "Courtyard"
	GameState.CompletedRunsCache = ( GameState.CompletedRunsCache or 0 ) + 1
	SaveCheckpoint({ })
end }

-- Control+L goes back to the last checkpoint: its map begins again with the state it saved.
OnKeyPressed{ "Control L", Name = "LoadCheckpoint", function( triggerArgs )
	LoadCheckpoint({ })
end }
