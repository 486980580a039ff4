#vertex BloomTile
#fragment GaussianBlurWithBloomExtract
