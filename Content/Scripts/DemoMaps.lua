-- What the demo maps do when they load: the courtyard fades in from black, a door creaks open a
-- moment later and the storyteller speaks over a puff of dust at the hero's feet, greeting them by
-- name in the log; a checkpoint is kept for the next map. The crypt glows and shakes.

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

local function CryptIntro()
	AdjustFullscreenBloom( { Name = "CryptGlow", Duration = 2 } )
	ShakeScreen( { Speed = 20, Distance = 4, Duration = 0.5 } )
	DebugMessage( { Text = "The crypt wakes", FileName = "Scripts/DemoMaps.lua", LineNum = "21" } )
end

OnAnyLoad{ function( triggerArgs )
	if triggerArgs.name == "Courtyard01" then
		thread( CourtyardIntro )
	elseif triggerArgs.name == "Crypt01" then
		thread( CryptIntro )
	end
end }
