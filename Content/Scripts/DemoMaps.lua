-- What the demo maps do when they load. A new game starts in the opening yard: it fades in, the
-- hero takes up his bow, its volley and his dash, the enemies start hunting him and the archway at
-- the north end leads on to the crypt, which glows and shakes as its enemies wake; a waystone by
-- the yard's west side names two words whose tooltips show when pointed at; the run's clock runs
-- on every map, with each map's own timer beside it. The courtyard (the map the developers start
-- on) fades in from black, a door creaks open a moment later and the storyteller speaks over a
-- puff of dust at the hero's feet, greeting them by name in the log; a checkpoint is kept for the
-- next map. A name plate floats over the hero there, its title in gold.

-- The archway at the north end of the opening yard: walking under it leads on to the crypt.
DemoMaps = { OpeningDoorId = 30, DoorReach = 140, NextMap = "Crypt01", WaystoneId = 32 }

-- The words carved on the yard's waystone. Its text names them through markup, which shows each
-- one's display name and offers its tooltip (the header and the description) while the mouse
-- points at the stone.
YardWords = { Kindling = "Kindling", Warding = "Warding" }

local function OpeningWaystone()
	CreateTextBox( { Id = DemoMaps.WaystoneId, RawText = "{$YardWords.Kindling}   {$YardWords.Warding}", Font = "Default",
		FontSize = 20, Color = { 235, 220, 180, 255 }, OffsetY = -70, FadeOpacity = 1 } )
end

-- The hero's name plate: white text in the default font above the unit and his health, "Hero" in
-- the gold format, in the player's language.
local function CourtyardNamePlate()
	CreateFormatContainer( { Name = "Gold", Font = "Default", FontSize = 22, Color = { 255, 200, 40, 255 } } )
	CreateTextBox( { Id = 1, Text = "CourtyardNamePlate", Font = "Default", FontSize = 22,
		Color = { 255, 255, 255, 255 }, OffsetY = -140, FadeOpacity = 1 } )
end

local function CourtyardIntro()
	FadeOut( { Duration = 0, Color = { 0, 0, 0, 255 } } )
	FadeIn( { Duration = 1.5 } )
	PlaySound( { Name = "/SFX/Door/Open", Delay = 1 } )
	SaveCheckpoint( { SaveName = "_Temp", StartNextMap = true } )
	wait( 3 )
	local walls = GetGroupName( { Id = 10 } ) or "courtyard"
	DebugPrint( { Text = GetDisplayName( { Text = "Hero" } ) .. " stands by the " .. walls, LogOnly = true } )
	PlaySpeech( { Name = "/VO/Storyteller_0001", Queue = "ALWAYS" } )
	CreateAnimations( { DestinationId = 1, Anims = { { Name = "DemoDust" } } } )
	AddOutline( { Id = 1, Opacity = 1, Thickness = 2, Duration = 2, FadeInDuration = 0.5 } )
end

-- The hero's id, once the first player has taken him over (a moment after the map loads).
function DemoMaps.WaitForHero()
	while true do
		local heroId = GetActiveUnitId( { } )
		if heroId ~= nil and heroId > 0 then
			return heroId
		end
		wait( 0.05 )
	end
end

-- The hero's bow (on two triggers), its volley and his dash, on every map of the demo's run.
local function ArmHero()
	EquipWeapon( { DestinationId = DemoMaps.WaitForHero(), Names = { "HeroBow", "HeroBowKey", "HeroVolley", "HeroDash" } } )
end


local function OpeningDoor()
	local heroId = DemoMaps.WaitForHero()
	NotifyWithinDistance( { Id = heroId, DestinationId = DemoMaps.OpeningDoorId, Distance = DemoMaps.DoorReach,
		Notify = "OpeningDoor" } )
	waitUntil( "OpeningDoor" )
	DebugPrint( { Text = "Door to " .. DemoMaps.NextMap, LogOnly = true } )
	LoadMap( { Name = DemoMaps.NextMap } )
end

-- The run's clocks, which the HUD shows on every map: the whole run's time (while the gameplay
-- timer option is on) and the time spent on this map, its region of the run. Both follow the
-- world's time, so they stand still while the game is paused.
local function RunClock()
	CurrentRun = CurrentRun or { GameplayTime = 0 }
	CurrentRun.ActiveBiomeTimer = true
	CurrentRun.BiomeTime = 0
	local last = _worldTime
	while true do
		wait( 0.05, "RunClock" )
		-- The world's clock starts again with each map.
		local elapsed = math.max( _worldTime - last, 0 )
		last = _worldTime
		CurrentRun.GameplayTime = CurrentRun.GameplayTime + elapsed
		CurrentRun.BiomeTime = CurrentRun.BiomeTime + elapsed
	end
end

local function OpeningIntro()
	FadeOut( { Duration = 0, Color = { 0, 0, 0, 255 } } )
	FadeIn( { Duration = 1 } )
	ArmHero()
	DemoEnemies.Start()
	thread( OpeningDoor )
	wait( 1.5 )
	PlaySpeech( { Name = "/VO/Storyteller_0001", Queue = "ALWAYS" } )
end

local function CryptIntro()
	ArmHero()
	DemoEnemies.Start()
	-- The glow fades in over what is bright enough for it.
	AdjustFullscreenBloom( { Name = "CryptGlowUnlit" } )
	AdjustFullscreenBloom( { Name = "CryptGlow", Duration = 2 } )
	ShakeScreen( { Speed = 20, Distance = 4, Duration = 0.5 } )
	DebugMessage( { Text = "The crypt wakes", FileName = "Scripts/DemoMaps.lua", LineNum = "21" } )
end

OnAnyLoad{ function( triggerArgs )
	-- Every map of the demo (those the saves name a place for) runs the clocks.
	killTaggedThreads( "RunClock" )
	if Main.LocationNames[triggerArgs.name] ~= nil then
		thread( RunClock )
	end
	if triggerArgs.name == "Courtyard01" then
		CourtyardNamePlate()
		thread( CourtyardIntro )
	elseif triggerArgs.name == "F_Opening01" then
		OpeningWaystone()
		thread( OpeningIntro )
	elseif triggerArgs.name == "Crypt01" then
		thread( CryptIntro )
	end
end }
