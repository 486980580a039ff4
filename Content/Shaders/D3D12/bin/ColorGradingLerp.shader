#vertex Sprite
#fragment ColorGradingLerp
