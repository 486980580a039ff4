-- The demo's enemies. Once its map has started, each enemy hunts the hero: it walks toward him
-- while he is out of its weapon's reach and fires when he is in it, until one of them dies.
DemoEnemies =
{
	Weapons = { Grunt = "GruntGun", Brute = "BruteSlam", Sentinel = "GruntGun" },
	Reach = { Grunt = 500, Brute = 220, Sentinel = 600 },
	SightRange = 1400,
	ThinkInterval = 0.25,
}

local function Hunt( enemy )
	local weapon = DemoEnemies.Weapons[enemy.Name]
	local reach = DemoEnemies.Reach[enemy.Name] or 300
	if weapon ~= nil then
		EquipWeapon( { DestinationId = enemy.Id, Name = weapon } )
	end
	while IsAlive( { Id = enemy.Id } ) do
		local heroId = GetActiveUnitId( { } )
		if heroId ~= nil and heroId > 0 and IsAlive( { Id = heroId } ) then
			local distance = GetDistance( { Id = enemy.Id, DestinationId = heroId } )
			if distance <= reach and weapon ~= nil then
				-- Shots leave toward the hero (the angle in radians; without one they leave the way
				-- the enemy faces), and a ram charges where its unit faces, so it turns to him first.
				Stop( { Id = enemy.Id } )
				AngleTowardTarget( { Id = enemy.Id, DestinationId = heroId, CompleteAngle = true } )
				local angle = GetAngleBetween( { Id = enemy.Id, DestinationId = heroId } )
				FireWeaponFromUnit( { Id = enemy.Id, Weapon = weapon, DestinationId = heroId,
					Angle = angle >= 0 and math.rad( angle ) or -1 } )
			elseif distance <= DemoEnemies.SightRange then
				Move( { Id = enemy.Id, DestinationId = heroId } )
			end
		end
		wait( DemoEnemies.ThinkInterval, "DemoEnemies" )
	end
end

-- Starts every enemy of the map. The id list is copied first: the engine hands back one shared table.
function DemoEnemies.Start()
	local enemies = {}
	for name, _ in pairs( DemoEnemies.Weapons ) do
		for _, id in pairs( GetIdsByType( { Name = name } ) ) do
			table.insert( enemies, { Id = id, Name = name } )
		end
	end
	for _, enemy in ipairs( enemies ) do
		Activate( { Id = enemy.Id } )
		thread( Hunt, enemy )
	end
end
