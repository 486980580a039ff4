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
-- _saveData, with the run in play (its clocks). A restored save's bytes come to Load before its map
-- starts.
function Save()
	GameState.CurrentRun = CurrentRun
	_saveData = luabins.save( GameState )
end

function Load( data )
	local ok, state = luabins.load( data )
	if ok and type( state ) == "table" then
		GameState = state
		CurrentRun = state.CurrentRun
	end
end

-- The option values the scripts keep a copy of. The settings screen calls UpdateConfigOptionCache
-- when it closes over a running map, so a changed option reaches the scripts at once.
ConfigOptionCache = {}
function UpdateConfigOptionCache()
	ConfigOptionCache.EasyMode = GetConfigOptionValue( { Name = "EasyMode" } )
end

-- The language screen calls OnLanguageChanged once the game's texts are in the new language; the
-- scripts keep the language they last saw, so that text they build themselves can follow it.
function OnLanguageChanged()
	ConfigOptionCache.Language = GetConfigOptionValue( { Name = "Language" } )
end

-- The engine's map change; the game's own steps before a map changes go here.
function LoadMap( args )
	LoadMapInternal( args )
end

-- The fighting and the enemies. Every unit and breakable a map places gets a script table of its
-- own, where the scripts keep its state and health.
Import "DemoCombat.lua"
Import "DemoEnemies.lua"
Import "DemoEnd.lua"

OnAnyLoad{ function( triggerArgs )
	DemoCombat.AttachTables()
end }

-- Where each map is, as the save summaries name it: the ids of texts, which the profile slots show
-- in the player's language.
Main.LocationNames = { F_Opening01 = "Location_OpeningYard", Crypt01 = "Location_Crypt", Courtyard01 = "Location_Courtyard" }

-- Every start of a map counts as one more run and saves a checkpoint that names where it is.
OnAnyLoad{ function( triggerArgs )
	GameState.LocationName = Main.LocationNames[triggerArgs.name] or triggerArgs.name
	GameState.CompletedRunsCache = ( GameState.CompletedRunsCache or 0 ) + 1
	SaveCheckpoint({ })
end }

-- Control+L goes back to the last checkpoint: its map begins again with the state it saved.
OnKeyPressed{ "Control L", Name = "LoadCheckpoint", function( triggerArgs )
	LoadCheckpoint({ })
end }
