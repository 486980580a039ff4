-- What the demo maps do when they load: the courtyard fades in from black and the storyteller
-- speaks over a puff of dust at the hero's feet; the crypt glows and its torchlight is graded.

local function CourtyardIntro()
	FadeOut( { Duration = 0, Color = { 0, 0, 0, 255 } } )
	FadeIn( { Duration = 1.5 } )
	wait( 3 )
	PlaySpeech( { Name = "/VO/Storyteller_0001", Queue = "ALWAYS" } )
	CreateAnimations( { DestinationId = 1, Anims = { { Name = "DemoDust" } } } )
	AddOutline( { Id = 1, Opacity = 1, Thickness = 2, Duration = 2, FadeInDuration = 0.5 } )
end

local function CryptIntro()
	AdjustFullscreenBloom( { Name = "CryptGlow", Duration = 2 } )
	ShakeScreen( { Speed = 20, Distance = 4, Duration = 0.5 } )
end

OnAnyLoad{ function( triggerArgs )
	if triggerArgs.name == "Courtyard01" then
		thread( CourtyardIntro )
	elseif triggerArgs.name == "Crypt01" then
		thread( CryptIntro )
	end
end }
