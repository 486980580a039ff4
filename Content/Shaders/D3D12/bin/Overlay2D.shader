#vertex Sprite
#fragment Overlay2D
