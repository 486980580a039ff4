#vertex Sprite
#fragment ColorBurn2D
