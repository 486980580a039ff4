-- The demo's end, in the crypt: a moment after its last enemy falls (while the hero still stands),
-- the announcement says the demo is complete, and its close ends the run as finished and leads to
-- the main menu, so the profile's slot starts a new game rather than continue into the emptied
-- crypt.
DemoEnd = { Map = "Crypt01", Delay = 2 }

local function EnemiesLeft()
	for _, thing in pairs( DemoCombat.Things ) do
		if DemoEnemies.Weapons[thing.Name] ~= nil and not thing.Dead then
			return true
		end
	end
	return false
end

local function Complete()
	wait( DemoEnd.Delay )
	DebugPrint( { Text = "Demo complete", LogOnly = true } )
	OpenMenu( { Name = "AnnouncementScreen", MessageId = "DemoComplete", EndsRun = true } )
end

OnKilled{ function( victim )
	if DemoEnd.CurrentMap ~= DemoEnd.Map or DemoEnd.Completed or DemoEnemies.Weapons[victim.Name] == nil then
		return
	end
	local hero = DemoCombat.Things[GetActiveUnitId( { } )]
	if EnemiesLeft() or ( hero ~= nil and hero.Dead ) then
		return
	end
	DemoEnd.Completed = true
	thread( Complete )
end }

OnAnyLoad{ function( triggerArgs )
	DemoEnd.CurrentMap = triggerArgs.name
	DemoEnd.Completed = false
end }
