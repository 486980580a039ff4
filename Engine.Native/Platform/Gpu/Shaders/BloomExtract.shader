#vertex Sprite
#fragment BloomExtract
