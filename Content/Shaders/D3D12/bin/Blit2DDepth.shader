#vertex Sprite
#fragment Blit2DDepth
