-- The demo's fighting. Every unit and every breakable prop carries its health in its script
-- table; a hit takes its damage away, and at none the thing dies: it is destroyed, the log says
-- "OnKilled <name> <id>" and every handler registered with OnKilled{ function( victim, args ) }
-- runs. When the hero dies the map starts again from the last checkpoint.
DemoCombat =
{
	Health = { Hero = 100, Grunt = 30, Brute = 80, Sentinel = 40, Totem = 60, Wisp = 10, Crate = 20 },
	DefaultHealth = 20,
	-- The kinds of thing that get a script table when their map loads.
	TableNames = { "Hero", "Grunt", "Brute", "Sentinel", "Totem", "Wisp", "Crate", "CrateHeavy" },
}

_killedHandlers = _killedHandlers or {}

function OnKilled( registration )
	table.insert( _killedHandlers, registration[1] )
end

-- Gives every unit and breakable of the map a script table with its health.
function DemoCombat.AttachTables()
	for _, name in ipairs( DemoCombat.TableNames ) do
		local ids = {}
		for _, id in pairs( GetIdsByType( { Name = name } ) ) do
			table.insert( ids, id )
		end
		local health = DemoCombat.Health[name] or DemoCombat.DefaultHealth
		for _, id in ipairs( ids ) do
			AttachLua( { Id = id, Table = { Id = id, Name = name, Health = health, MaxHealth = health } } )
		end
	end
end

function DemoCombat.Kill( victim, args )
	if victim.Dead then
		return
	end
	victim.Dead = true
	victim.Health = 0
	DebugPrint( { Text = "OnKilled " .. tostring( victim.Name ) .. " " .. tostring( victim.Id ), LogOnly = true } )
	for _, handler in ipairs( _killedHandlers ) do
		handler( victim, args )
	end
	notifyExistingWaiters( "OnKilled" )
	if victim.Name == "Hero" then
		wait( 1.5 )
		LoadCheckpoint( { } )
		return
	end
	Destroy( { Id = victim.Id } )
end

-- The healing font: whoever uses it is healed whole, and the font runs dry. The engine runs every
-- OnUsed handler for every use (the name list is not applied to this trigger), so the handler
-- looks at the used thing's name itself: without that, any other useable would run dry too.
OnUsed{ "HealingFont", function( args )
	if args.name ~= "HealingFont" then
		return
	end
	local user = args.UserTable
	if user == nil or user.Health == nil or user.Dead then
		return
	end
	user.Health = user.MaxHealth
	DebugPrint( { Text = "Healed " .. tostring( user.Name ), LogOnly = true } )
	UseableOff( { Id = args.triggeredById } )
end }

OnHit{ function( args )
	local victim = args.Victim
	if victim == nil or victim.Health == nil or victim.Dead or args.IsInvulnerable then
		return
	end
	victim.Health = victim.Health - ( args.DamageAmount or 0 )
	if victim.Health <= 0 then
		DemoCombat.Kill( victim, args )
	end
end }
