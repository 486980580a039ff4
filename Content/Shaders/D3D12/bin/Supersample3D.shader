#vertex Sprite
#fragment Supersample3D
