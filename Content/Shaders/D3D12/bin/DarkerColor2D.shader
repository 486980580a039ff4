#vertex Sprite
#fragment DarkerColor2D
