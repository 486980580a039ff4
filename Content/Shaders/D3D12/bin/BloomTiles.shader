#vertex Sprite
#fragment BloomTiles
