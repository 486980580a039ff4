#vertex BloomTile
#fragment Blit2D
