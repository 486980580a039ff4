#vertex Sprite
#fragment Displacement2D
