-- A small game state for the progress tests: the summary fields and notable-state tags a save
-- header gathers, and a Save and Load pair over luabins.
GameState =
{
	LocationName = "Shrine Hall",
	CompletedRunsCache = 7,
	SpentShrinePointsCache = 120,
	MaxMetaUpgradeCostCache = 40,
	ShrineUpgrades = { Alpha = 1, Beta = 0 },
	NextBiomeStateName = "Storm",
}

CurrentRun =
{
	Hero = { Weapons = { Sword = true }, Traits = { { Name = "Swift" } } },
	CurrentRoom = { WellShop = true, UseableFishingPoint = true },
}

function Save()
	_saveData = luabins.save( GameState, CurrentRun )
end

function Load( data )
	local ok, state, run = luabins.load( data )
	if ok then
		GameState = state
		CurrentRun = run
		print( "loaded " .. tostring( GameState.LocationName ) .. " " .. tostring( GameState.CompletedRunsCache ) )
	end
end
