#vertex Sprite
#fragment Blit2D
