#vertex Sprite
#fragment Blit2DInv
