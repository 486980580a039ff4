-- The demo's fighting. Every unit and every breakable prop carries its health in its script
-- table; a hit takes its damage away, and at none the thing dies: it is destroyed, the log says
-- "OnKilled <name> <id>" and every handler registered with OnKilled{ function( victim, args ) }
-- runs. When the hero dies he takes no more input, his fall is said over him, and the map starts
-- again from the last checkpoint.
-- Health shows in text over things: the hero's always, an enemy's or a prop's once it is hit; each
-- hit and each heal shows its amount for a moment above it, red for damage and green for healing.
DemoCombat =
{
	Health = { Hero = 100, Grunt = 30, Brute = 80, Sentinel = 40, Totem = 60, Wisp = 10, Crate = 20 },
	DefaultHealth = 20,
	-- The kinds of thing that get a script table when their map loads.
	TableNames = { "Hero", "Grunt", "Brute", "Sentinel", "Totem", "Wisp", "Crate", "CrateHeavy" },
	-- How high over a thing's feet its health and the amounts show, by kind.
	TextHeight = { Hero = 105, Brute = 160, Crate = 80 },
	DefaultTextHeight = 105,
	HealthColor = { Hero = { 150, 220, 255, 255 }, Other = { 255, 236, 200, 255 } },
	DamageColor = { 255, 70, 60, 255 },
	HealColor = { 90, 255, 120, 255 },
	-- Opacity lost per second by a shown amount.
	AmountFadeSpeed = 0.8,
	-- The script tables of the map's things, by id.
	Things = {},
	-- The healing fonts that have healed the hero on this map, by id.
	DryFonts = {},
	-- The invulnerable effects on the hero (the dash's guard), by name, with how many are on.
	Guards = {},
}

-- Shows the thing's health over it and the amount of a change (negative for damage) above that,
-- fading out. The texts it showed before go first once it shows its health (the courtyard's name
-- plate over the hero stays until he is hit).
function DemoCombat.ShowHealth( thing, change )
	local height = DemoCombat.TextHeight[thing.Name] or DemoCombat.DefaultTextHeight
	if thing.ShowsHealth then
		DestroyTextBox( { Id = thing.Id } )
	end
	thing.ShowsHealth = true
	CreateTextBox( { Id = thing.Id, RawText = string.format( "%d / %d", math.max( thing.Health, 0 ), thing.MaxHealth ),
		Font = "Default", FontSize = 22, OffsetY = -height, FadeOpacity = 1,
		Color = DemoCombat.HealthColor[thing.Name] or DemoCombat.HealthColor.Other } )
	if change ~= nil and change ~= 0 then
		CreateTextBox( { Id = thing.Id, RawText = string.format( "%+d", change ), Font = "Default", FontSize = 28,
			OffsetY = -height - 34, FadeOpacity = 1, FadeTarget = 0,
			Color = change < 0 and DemoCombat.DamageColor or DemoCombat.HealColor,
			DataProperties = { FadeSpeed = DemoCombat.AmountFadeSpeed } } )
	end
end

_killedHandlers = _killedHandlers or {}

function OnKilled( registration )
	table.insert( _killedHandlers, registration[1] )
end

-- Gives every unit and breakable of the map a script table with its health.
function DemoCombat.AttachTables()
	DemoCombat.Things = {}
	DemoCombat.DryFonts = {}
	DemoCombat.Guards = {}
	for _, name in ipairs( DemoCombat.TableNames ) do
		local ids = {}
		for _, id in pairs( GetIdsByType( { Name = name } ) ) do
			table.insert( ids, id )
		end
		local health = DemoCombat.Health[name] or DemoCombat.DefaultHealth
		for _, id in ipairs( ids ) do
			local thing = { Id = id, Name = name, Health = health, MaxHealth = health }
			AttachLua( { Id = id, Table = thing } )
			DemoCombat.Things[id] = thing
			if name == "Hero" then
				DemoCombat.ShowHealth( thing )
			end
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
		-- A fallen hero takes no more orders: his input stays blocked, and the walk and the shots he
		-- was given end, until the checkpoint's restore resets the player.
		AddInputBlock( { Name = "HeroFallen" } )
		Stop( { Id = victim.Id } )
		CancelWeaponFireRequests( { Id = victim.Id } )
		-- The fall is said over him until the checkpoint's map replaces this one.
		local height = DemoCombat.TextHeight.Hero
		CreateTextBox( { Id = victim.Id, Text = "HeroFallen", Font = "Default", FontSize = 32, OffsetY = -height - 80,
			FadeOpacity = 1, Color = DemoCombat.DamageColor } )
		wait( 1.5 )
		LoadCheckpoint( { } )
		return
	end
	Destroy( { Id = victim.Id } )
end

-- The healing fonts: a font waits, not useable, while the hero is whole (walking past it or standing
-- at it takes nothing from it); once he is hurt it can be used, and the hero who uses it is healed
-- whole and the font runs dry.
function DemoCombat.RefreshFonts( hero )
	local hurt = not hero.Dead and hero.Health < hero.MaxHealth
	for _, id in pairs( GetIdsByType( { Name = "HealingFont" } ) ) do
		if DemoCombat.DryFonts[id] or not hurt then
			UseableOff( { Id = id } )
		else
			UseableOn( { Id = id } )
		end
	end
end

-- The engine runs every OnUsed handler for every use (the name list is not applied to this
-- trigger), so the handler looks at the used thing's name itself: without that, any other useable
-- would run dry too.
OnUsed{ "HealingFont", function( args )
	if args.name ~= "HealingFont" then
		return
	end
	local user = args.UserTable
	if user == nil or user.Health == nil or user.Dead or user.Health >= user.MaxHealth then
		return
	end
	local healed = user.MaxHealth - user.Health
	user.Health = user.MaxHealth
	DemoCombat.ShowHealth( user, healed )
	DebugPrint( { Text = "Healed " .. tostring( user.Name ) .. " by " .. tostring( healed ), LogOnly = true } )
	DemoCombat.DryFonts[args.triggeredById] = true
	DemoCombat.RefreshFonts( user )
end }

-- Takes the damage from the thing's health and shows it; at none the thing dies.
function DemoCombat.Damage( victim, damage, args )
	victim.Health = victim.Health - damage
	DemoCombat.ShowHealth( victim, -damage )
	DebugPrint( { Text = string.format( "Hit %s %d for %d: health %d", tostring( victim.Name ), victim.Id, damage,
		victim.Health ), LogOnly = true } )
	if victim.Health <= 0 then
		DemoCombat.Kill( victim, args )
	elseif victim.Name == "Hero" then
		DemoCombat.RefreshFonts( victim )
	end
end

-- The engine hands the hero's invulnerable effects to the scripts by name as they start and end:
-- he is invulnerable while any of them is on.
function SetPlayerInvulnerable( name )
	DemoCombat.Guards[name] = ( DemoCombat.Guards[name] or 0 ) + 1
	SetInvulnerable( { Id = GetActiveUnitId( { } ) } )
end

function SetPlayerVulnerable( name )
	local count = ( DemoCombat.Guards[name] or 0 ) - 1
	DemoCombat.Guards[name] = count > 0 and count or nil
	if next( DemoCombat.Guards ) == nil then
		SetVulnerable( { Id = GetActiveUnitId( { } ) } )
	end
end

OnHit{ function( args )
	local victim = args.Victim
	if victim == nil or victim.Health == nil or victim.Dead or args.IsInvulnerable then
		return
	end
	DemoCombat.Damage( victim, args.DamageAmount or 0, args )
end }
